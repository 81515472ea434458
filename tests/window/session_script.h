// A game played to a script, a step at a time: the window session program plays it in a real
// window, one step on each SIGUSR1, and the tests replay it here to know every step's picture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/random.h"
#include "engine/input/keyboard.h"
#include "lib/game.h"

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

// The game as the script's start has it: its random stream from the script's seed.
inline void Begin() {
  engine::SeedSharedRandom(Seed);
}

// Plays one step. The game's Update never fails.
inline void Play(pomalune::Game& game, engine::Keyboard& keys, const Step& s) {
  if (s.lastLife) game.miss = 2;
  for (const engine::Key k : s.taps) {
    keys.Press(k);
    keys.Release(k);
  }
  for (int i = 0; i < s.ticks; ++i) {
    keys.BeginTick();
    (void)game.Update(keys);
  }
}

}  // namespace session
