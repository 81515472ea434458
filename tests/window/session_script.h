// A game played to a script, a step at a time: the window session program plays it in a real
// window, one step on each SIGUSR1, and the tests replay it here to know every step's picture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/keyboard.h"
#include "lib/replay.h"

namespace session {

inline constexpr std::uint64_t Seed = 0x5e55;

struct Step {
  std::vector<engine::Key> taps;  // pressed and released before the first tick
  int ticks = 0;
  bool lastLife = false;  // the game's next miss ends it
};

// From the title through play, with steering and the last life, to game over and a new game.
inline const std::vector<Step>& Script() {
  using engine::Key;
  static const std::vector<Step> steps = {
      {{}, 1},
      {{}, 17},
      {{}, 30},
      {{Key::Space}, 1},
      {{}, 40},
      {{Key::Right}, 9},
      {{}, 23},
      {{Key::Right}, 31},
      {{Key::Left}, 60},
      {{}, 45},
      {{Key::Left}, 2},
      {{Key::Left}, 90},
      {{Key::Right}, 50},
      {{}, 7},
      {{}, 1, true},
      {{}, 2400},
      {{}, 7},
      {{}, 30},
      {{Key::Space}, 1},
      {{Key::Right}, 20},
  };
  return steps;
}

// Plays one step of the game replayed from Seed. The game's Update never fails.
inline void Play(pomalune::Replay& replay, const Step& s) {
  if (s.lastLife) replay.game.miss = 2;
  (void)replay.Tick(s.taps, s.taps);
  (void)replay.Ticks(s.ticks - 1);
}

}  // namespace session
