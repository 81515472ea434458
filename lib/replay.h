// A game replayed: the seed of its random stream and the keys pressed and released before each
// tick, played as the window's loop plays a player's keys: the presses arrive between ticks,
// the keyboard advances, then the game ticks. The scripted tests, the screenshot tool, the
// window tests' session, the page's replay and the benchmarks each play their games with one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/error.h"
#include "engine/input/keyboard.h"
#include "lib/game.h"

namespace pomalune {

struct Replay {
  Game game;
  engine::Keyboard keys;

  // `start` replayed from the shared random stream seeded with `seed`, or from the stream as it
  // is without one.
  explicit Replay(Game start, std::optional<std::uint64_t> seed = std::nullopt);

  // One tick, with `press` pressed and `release` released just before it. In the header, so
  // that a tick with no keys costs what the game's own Update does.
  engine::Status Tick(const std::vector<engine::Key>& press = {},
                      const std::vector<engine::Key>& release = {}) {
    for (engine::Key k : press) keys.Press(k);
    for (engine::Key k : release) keys.Release(k);
    keys.BeginTick();
    return game.Update(keys);
  }
  // A press and release that both land between two ticks, then the tick.
  engine::Status Tap(engine::Key k) { return Tick({k}, {k}); }
  // `n` ticks with no key changed, stopping at the first that fails.
  engine::Status Ticks(std::int64_t n);
};

}  // namespace pomalune
