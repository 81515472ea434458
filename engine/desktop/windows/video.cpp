// Starting SDL's video on Windows. The window system is always there, so only a driver that
// the user chose (SDL_VIDEODRIVER) can fail to start, and SDL's reason says why.
#include <SDL.h>

#include "engine/desktop/sdl.h"
#include "engine/desktop/system.h"

namespace engine {

Status StartVideo(SdlSession& sdl) {
  // The window surface goes to the window as it is, not through a texture, unless
  // SDL_FRAMEBUFFER_ACCELERATION says otherwise.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  sdl.started = SDL_Init(SDL_INIT_VIDEO) == 0;
  if (!sdl.started) return SdlFail("open window: initialise video");
  // Gamepads are a way to play, not a need: without them the keyboard still is.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  return {};
}

}  // namespace engine
