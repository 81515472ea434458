// Whether the X display that DISPLAY names answers, asked before SDL is started on it: SDL
// would wait for ever on a server that accepts the connection and never answers, and would
// take memory running out for a display that cannot be reached.
#pragma once

#include <string>

namespace engine {

// A connection to the X display that DISPLAY names, made to see whether it answers, and kept
// until SDL has made its own: an X server whose last client leaves resets itself, and refuses
// connections meanwhile. A display that does not answer within DisplayAnswerSeconds
// (engine/desktop/linux/start_watch.h) ends the process through the handler of OnDisplayLost, and
// memory running out while connecting through the out-of-memory handler.
class XDisplayAnswer {
 public:
  XDisplayAnswer();
  ~XDisplayAnswer();
  XDisplayAnswer(const XDisplayAnswer&) = delete;
  XDisplayAnswer& operator=(const XDisplayAnswer&) = delete;

  // "" when the display answered; else why not, with what Xlib said.
  const std::string& Unanswered() const { return why_; }

 private:
  void* display_ = nullptr;  // Xlib's, while kept
  std::string why_;
};

// Whether there is the memory that connecting to a display takes, with room to spare: asked
// when SDL could not start its video, which it then says only as its driver being "not
// available".
bool RoomToConnect();

// Why a display cannot be connected to for want of file descriptors: "" while there are enough
// to spare, else the process's limit on them, in words. Asked when a connection failed, which
// Xlib and SDL then blame on the display.
std::string FileDescriptorsShort();

}  // namespace engine
