// Scripted games, played headless from a fixed seed and scripted keys the way the window's
// loop would play them: the fixed states that the screenshots and golden pictures show.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/game.h"
#include "lib/replay.h"

namespace pomalune::tools {

// A new game replayed from `seed`, with a player of its own.
struct Script : Replay {
  Script(const Assets& assets, std::uint64_t seed) : Replay(NewGame(assets), seed) {}

  // One tick of a player who steers out of the lane of the nearest rabbit coming at it.
  engine::Status Dodge();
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
