// What starting SDL's video shares on every window system: SDL's session, and the
// environment's variables that choose drivers and ways.
#include <SDL.h>

#include <cstdlib>

#include "engine/desktop/video.h"

namespace engine {

std::string EnvOr(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

SdlSession::~SdlSession() {
  if (glLoaded) SDL_GL_UnloadLibrary();
  SDL_Quit();
}

}  // namespace engine
