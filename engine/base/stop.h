// Reporting a stop, the same interface on every platform, answered by the platform's library:
// where a fatal line goes, where else its message is shown, and who is told when the display
// goes away under the game.
#pragma once

#include <string_view>

#include "engine/base/error.h"

namespace engine {

// Called once, from inside the window system, when the display goes away under a running game
// (the X server stops, the connection breaks, the window is destroyed by another program) or
// refuses one of its requests, or when a display takes the connection at start and does not
// answer. That last is told from a signal handler, while the program waits on the display: the
// handler must take no memory from the heap. It must end the process; if it returns, the
// process ends with status 1.
using DisplayLostHandler = void (*)(const Error& why);

// Installs `handler` for every connection of this process to the display; only the latest is
// kept. Where there is no display connection to lose (a web page, Windows), it does nothing.
void OnDisplayLost(DisplayLostHandler handler);

// Shows a fatal error's `message` where the player may not see standard error, after its log
// line has gone there: a Windows program started from its icon has no console, so there the
// message also goes into a message box titled `title`, below what went wrong and what to try
// in a player's words (desktop/stop_words.h). Elsewhere standard error is seen or kept, and
// this does nothing. It takes no memory from the heap, so it can still tell that
// memory ran out.
void ShowStop(std::string_view title, std::string_view message);

// Where a stop's log line is written: standard error as the program started with it. The
// engine keeps what libraries print while it tries something that may fail, and a fatal line
// written meanwhile must still be seen; the first call, at start-up, takes a copy of it.
int StopLineFd();

}  // namespace engine
