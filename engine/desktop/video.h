// Starting SDL's video on the desktop's window system, and saying why when there is none.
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

// Starts SDL's video on X, or on Wayland where its display is there, unless SDL_VIDEODRIVER
// chose a driver. With no display to reach, an error that says why for each window system.
Status StartVideo(SdlSession& sdl);

// The environment variable's value, "" when unset.
std::string EnvOr(const char* name);

}  // namespace engine
