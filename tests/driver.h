// Drives a game tick by tick from scripted key presses, as the window's loop would (the game's
// Replay), checking that every tick succeeds. The random stream is left as the test set it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "lib/assets.h"
#include "lib/replay.h"

namespace pomalune::testing {

struct Driver : Replay {
  Assets assets;

  Driver() : Replay(Game{}) { game = NewGame(assets); }
  Driver(const Driver&) = delete;

  // One tick, with `press` pressed and `release` released just before it.
  void Tick(const std::vector<engine::Key>& press = {},
            const std::vector<engine::Key>& release = {}) {
    EXPECT_TRUE(Replay::Tick(press, release).has_value());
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
