// Drives a game tick by tick from scripted key presses, as the window's loop would: events
// arrive between ticks, the keyboard advances, then the game ticks.
#pragma once

#include <vector>

#include "engine/input/keyboard.h"
#include "lib/game.h"

namespace pomalune::testing {

struct Driver {
  Assets assets;
  Game game = NewGame(assets);
  engine::Keyboard keys;

  Driver() { game.assets = &assets; }
  Driver(const Driver&) = delete;

  // One tick, with `press` pressed and `release` released just before it.
  void Tick(const std::vector<engine::Key>& press = {},
            const std::vector<engine::Key>& release = {}) {
    for (engine::Key k : press) keys.Press(k);
    for (engine::Key k : release) keys.Release(k);
    keys.BeginTick();
    EXPECT_TRUE(game.Update(keys).has_value());
  }
  // A press and release that both land between two ticks.
  void Tap(engine::Key k) { Tick({k}, {k}); }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  // Starts a game from the title or game-over screen.
  void Start() { Tap(engine::Key::Space); }
};

}  // namespace pomalune::testing
