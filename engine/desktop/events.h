// The desktop's events: what the window system says, handed to the input layer and to the
// presenter. F11 is the window's own: it toggles fullscreen, and the game never sees it.
#pragma once

#include <SDL.h>

#include "engine/base/size.h"
#include "engine/desktop/gamepads.h"
#include "engine/input/input.h"
#include "engine/present/presenter.h"

namespace engine {

struct DesktopEvents {
  SDL_Window* window;
  Input& input;
  Presenter& out;
  Gamepads pads;
};

// Takes every event waiting: keys, pointers, pads and the focus to the input layer, what
// happened to the window's picture to the presenter; then reads the pads. `logical` is the
// logical screen's size, which pointers are hit-tested in. False once the window has been
// asked to close.
bool PumpEvents(DesktopEvents& events, Size logical);

}  // namespace engine
