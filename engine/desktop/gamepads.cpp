/*
 * Keeps the opened controllers in a fixed table whose slot number is also the pad number the input
 * layer sees. A null slot is free. Pads are matched by instance id, because SDL's device index
 * only says where a pad stands in the current list.
 */
#include "engine/desktop/gamepads.h"

namespace engine {

Gamepads::~Gamepads() {
  for (SDL_GameController* pad : open_) {
    if (pad != nullptr) SDL_GameControllerClose(pad);
  }
}

void Gamepads::Added(int deviceIndex) {
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* pad : open_) {
    // SDL tells of the pads that are there at start once more.
    if (pad != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance) {
      return;
    }
  }
  // With every slot taken, the new pad stays unopened. A failed open leaves its slot null, and so
  // still free.
  for (SDL_GameController*& slot : open_) {
    if (slot != nullptr) continue;
    slot = SDL_GameControllerOpen(deviceIndex);
    return;
  }
}

void Gamepads::Removed(SDL_JoystickID instance, Input& input) {
  for (int i = 0; i < Pads; ++i) {
    SDL_GameController*& pad = open_[i];
    if (pad == nullptr || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != instance) {
      continue;
    }
    SDL_GameControllerClose(pad);
    pad = nullptr;
    // Sample skips empty slots, so the input layer hears of the loss only here.
    input.PadGone(i);
  }
}

void Gamepads::Sample(Input& input) {
  for (int i = 0; i < Pads; ++i) {
    SDL_GameController* pad = open_[i];
    if (pad == nullptr) continue;
    const auto button = [pad](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(pad, b) != 0;
    };
    // The axis runs from -32768 to 32767, so full left gives about -1.00003.
    const double stick = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0;
    input.Pad(i, PadFrom(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                         button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), stick,
                         button(SDL_CONTROLLER_BUTTON_A), button(SDL_CONTROLLER_BUTTON_START)));
  }
}

}  // namespace engine
