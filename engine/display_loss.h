// When the display goes away under a running game (the X server stops, the connection
// breaks), the window system cannot carry on: the game gets one last word and the process
// ends.
#pragma once

#include "engine/error.h"

namespace engine {

// Called once, from inside the window system, with what broke. It must end the process; if it
// returns, the process ends with status 1.
using DisplayLostHandler = void (*)(const Error& why);

// Installs `handler` for every connection of this process to the X display, the window's
// included. Only the latest handler is kept.
void OnDisplayLost(DisplayLostHandler handler);

}  // namespace engine
