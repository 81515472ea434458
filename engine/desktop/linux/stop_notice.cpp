// A fatal error on the Linux desktop is told by its log line alone: standard error goes to the
// terminal, or to the session's journal for a game started from the menu.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "engine/base/stop.h"

namespace engine {

void ShowStop(std::string_view, std::string_view) {}

int StopLineFd() {
  static const int fd = [] {
    // A standard error that is a pipe nobody reads fails the line's write, which then has
    // nowhere left to say it, instead of killing the game with SIGPIPE before its status.
    signal(SIGPIPE, SIG_IGN);
    const int copy = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    return copy >= 0 ? copy : STDERR_FILENO;
  }();
  return fd;
}

}  // namespace engine
