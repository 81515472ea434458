// When the display goes away under a running game (the X server stops, the connection
// breaks) or refuses one of its requests, the window system cannot carry on: the game gets one
// last word and the process ends.
#pragma once

#include "engine/error.h"

namespace engine {

// Called once, from inside the window system, with what broke. It must end the process; if it
// returns, the process ends with status 1.
using DisplayLostHandler = void (*)(const Error& why);

// Installs `handler` for every connection of this process to the X display, the window's
// included: for a broken connection and for a protocol error, which names the request that
// failed. Only the latest handler is kept.
void OnDisplayLost(DisplayLostHandler handler);

// While one of these lives, protocol errors are noted instead of ending the game (or the
// process, where no handler was installed): around an attempt whose failure the caller
// handles, such as making a GL context that may not load. Xlib keeps one error handler for the
// whole process, so this is process-wide too.
class ProtocolErrorsExpected {
 public:
  ProtocolErrorsExpected();
  ~ProtocolErrorsExpected();
  ProtocolErrorsExpected(const ProtocolErrorsExpected&) = delete;
  ProtocolErrorsExpected& operator=(const ProtocolErrorsExpected&) = delete;
  // Whether a protocol error arrived since this was made.
  bool Seen() const;

 private:
  unsigned long seenBefore_;
  void* previous_;  // the handler in place before, put back after
};

}  // namespace engine
