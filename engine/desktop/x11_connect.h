// Whether the X display that DISPLAY names answers, asked before SDL is started on it: SDL
// would wait for ever on a server that accepts the connection and never answers, and would
// take memory running out for a display that cannot be reached.
#pragma once

#include <string>

namespace engine {

// "" when the X display answered; else why not, with what Xlib said. A display that does not
// answer within DisplayAnswerSeconds (engine/desktop/start_watch.h) ends the process through
// the handler of OnDisplayLost, and memory running out while connecting through the
// out-of-memory handler.
std::string XDisplayUnanswered();

// Whether there is the memory that connecting to a display takes, with room to spare: asked
// when SDL could not start its video, which it then says only as its driver being "not
// available".
bool RoomToConnect();

}  // namespace engine
