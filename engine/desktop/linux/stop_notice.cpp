// A fatal error on the Linux desktop is told by its log line alone: standard error goes to the
// terminal, or to the session's journal for a game started from the menu.
#include <fcntl.h>
#include <unistd.h>

#include "engine/base/stop.h"

namespace engine {

void ShowStop(std::string_view, std::string_view) {}

int StopLineFd() {
  static const int fd = [] {
    const int copy = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    return copy >= 0 ? copy : STDERR_FILENO;
  }();
  return fd;
}

}  // namespace engine
