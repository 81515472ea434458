#include "engine/desktop/x11_connect.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdlib>

#include "engine/base/out_of_memory.h"
#include "engine/desktop/start_watch.h"
#include "engine/desktop/stderr_kept.h"

namespace engine {

std::string XDisplayUnanswered() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == 0) return "DISPLAY is not set";
  const std::string display = "X display \"" + std::string(name) + "\"";
  Display* answered = nullptr;
  std::string said;
  int error = 0;
  {
    const Deadline deadline(DisplayAnswerSeconds, "open window: " + display +
                                                      " did not answer within " +
                                                      std::to_string(DisplayAnswerSeconds) + " s");
    // Xlib prints why a server refused the connection: its words go into ours.
    StderrKept kept;
    errno = 0;
    answered = XOpenDisplay(nullptr);
    error = errno;
    said = kept.Restore();
  }
  if (answered != nullptr) {
    XCloseDisplay(answered);
    return "";
  }
  // Xlib returns no display, with nothing said, when an allocation fails on the way.
  if (error == ENOMEM) {
    const Making making("a connection to the X display");
    RanOutOfMemory();
  }
  return "cannot connect to " + display + (said.empty() ? "" : ": " + said);
}

}  // namespace engine
