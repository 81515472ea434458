// Starting SDL's video on Windows. The window system is always there, so only a driver that
// the user chose (SDL_VIDEODRIVER) can fail to start, and SDL's reason says why.
#include <SDL.h>
#include <windows.h>

#include "engine/desktop/sdl.h"
#include "engine/desktop/system.h"

namespace engine {

Status StartVideo(SdlSession& sdl) {
  // SDL loads its drivers' DLLs (OPENGL32.DLL, d3dcompiler_47.dll, libEGL.dll) by bare name,
  // which Windows looks for in the program's folder first: a DLL of one of those names planted
  // in a Downloads folder beside the game would run inside it. From here on, DLLs come from
  // Windows' own folder alone.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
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
