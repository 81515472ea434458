// SDL's session on every system, started by StartVideo (engine/desktop/system.h), and the
// environment's variables that choose drivers and ways.
#pragma once

#include <string>

#include "engine/base/error.h"

namespace engine {

// SDL_Init and SDL_Quit, paired, and SDL's GL library where StartVideo loaded it; SDL is
// started by StartVideo.
struct SdlSession {
  SdlSession() = default;
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  bool started = false;
  bool glLoaded = false;  // unloaded before SDL quits, which would leave it loaded
};

// The environment variable's value, "" when unset.
std::string EnvOr(const char* name);

}  // namespace engine
