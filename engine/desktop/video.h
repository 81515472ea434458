// SDL's session on every system, started by StartVideo (engine/desktop/system.h), and the
// environment's variables that choose drivers and ways.
#pragma once

#include <string>

#include "engine/base/error.h"

namespace engine {

// SDL_Init and SDL_Quit, paired; SDL is started by StartVideo.
struct SdlSession {
  SdlSession() = default;
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  bool started = false;
};

// The environment variable's value, "" when unset.
std::string EnvOr(const char* name);

}  // namespace engine
