// Xlib's errors: when the display goes away under a running game (the X server stops, the
// connection breaks) or refuses one of its requests, the window system cannot carry on, and
// the handler of OnDisplayLost (engine/loop/run_game.h) gets one last word, the failed request
// by name; around an attempt whose failure the caller handles, errors are only noted.
#pragma once

#include <SDL.h>

#include "engine/loop/run_game.h"

namespace engine {

// Ends the process through the handler of OnDisplayLost with `why`, as a display that went
// away does; safe in a signal handler, given a `why` made beforehand.
[[noreturn]] void EndForDisplay(const Error& why);

// The window the game shows itself in: a request that fails because its X window is gone
// means another program destroyed it, and the handler is told so in those words.
void WatchGameWindow(SDL_Window* window);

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
