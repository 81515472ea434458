// Scripted games, played headless from a fixed seed and scripted keys the way the window's
// loop would play them: the fixed states that the screenshots and golden pictures show.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/keyboard.h"
#include "lib/game.h"

namespace pomalune::tools {

struct Script {
  Game game;
  engine::Keyboard keys;

  explicit Script(const Assets& assets, std::uint64_t seed);

  // One tick, with `press` pressed and `release` released just before it.
  void Tick(const std::vector<engine::Key>& press = {},
            const std::vector<engine::Key>& release = {});
  void Ticks(std::int64_t n);
  void Tap(engine::Key k) { Tick({k}, {k}); }
  // One tick of a player who steers out of the lane of the nearest rabbit coming at it.
  void Dodge();
};

// PlayAfter's game played one tick at a time, as the loop plays it: each Step runs the next
// tick, false once all of them have run.
class PlayScript {
 public:
  PlayScript(const Assets& assets, std::uint64_t seed, std::int64_t ticks);
  bool Step();
  Game& game() { return script_.game; }

 private:
  Script script_;
  std::int64_t ticks_;
  std::int64_t done_ = 0;
};

// The title screen `frames` ticks after start.
Game TitleAt(const Assets& assets, std::int64_t frames);
// A game started at tick 10 of the title screen and played by Dodge for `ticks` ticks.
Game PlayAfter(const Assets& assets, std::uint64_t seed, std::int64_t ticks);
// The same game played by Dodge for `ticks` ticks, then left alone until it ends, and then
// shown until both the scooter and the retry line are on.
Game OverAfter(const Assets& assets, std::uint64_t seed, std::int64_t ticks);

}  // namespace pomalune::tools
