// The desktop's window: made hidden, placed and given its icon; shown by its first frame.
#pragma once

#include <SDL.h>

#include "engine/base/error.h"
#include "engine/base/size.h"
#include "engine/desktop/sdl.h"
#include "engine/loop/run_game.h"
#include "engine/pixels/png.h"

namespace engine {

// The window for `settings`, hidden until its first frame is ready, with `icon` if not null;
// made for GL when `gl`, so that a GL renderer need not make it again.
Result<SdlOwned<SDL_Window>> OpenWindow(const WindowSettings& settings, DecodedPng* icon, bool gl);

// The window's size in device-independent pixels, as the game's layout is asked for it.
Size WindowSize(SDL_Window* window);

}  // namespace engine
