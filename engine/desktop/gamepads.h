// The desktop's gamepads, through SDL's game controller API: each pad that is plugged in, at
// start or later, is opened and given a slot of the input layer; each frame its d-pad, left
// stick, A and Start are read, and a pad that is unplugged lets go of what it held.
#pragma once

#include <SDL.h>

#include <array>

#include "engine/input/input.h"

namespace engine {

class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // SDL's events of pads plugged in (by device index) and unplugged (by instance id).
  void Added(int deviceIndex);
  void Removed(SDL_JoystickID instance, Input& input);
  // Hands every open pad's state to `input`.
  void Sample(Input& input);

 private:
  std::array<SDL_GameController*, Pads> open_{};
};

}  // namespace engine
