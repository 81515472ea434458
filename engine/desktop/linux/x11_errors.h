// Xlib's errors: when the display goes away under a running game (the X server stops, the
// connection breaks) or refuses one of its requests, the window system cannot carry on, and
// the handler of OnDisplayLost (engine/base/stop.h) gets one last word, the failed request
// by name; around an attempt whose failure the caller handles (RefusalsNoted,
// engine/desktop/system.h), errors are only noted.
#pragma once

#include "engine/base/stop.h"

namespace engine {

// Ends the process through the handler of OnDisplayLost with `why`, as a display that went
// away does; safe in a signal handler, given a `why` made beforehand.
[[noreturn]] void EndForDisplay(const Error& why);

}  // namespace engine
