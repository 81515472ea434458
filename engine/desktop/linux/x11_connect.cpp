#include "engine/desktop/linux/x11_connect.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
// Xlib's words for its own types; the engine has a Status of its own.
#undef Status
#undef Bool

#include <cerrno>
#include <cstdlib>

#include "engine/base/out_of_memory.h"
#include "engine/desktop/linux/start_watch.h"
#include "engine/desktop/system.h"

namespace engine {

XDisplayAnswer::XDisplayAnswer() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == 0) {
    why_ = "DISPLAY is not set";
    return;
  }
  const std::string display = "X display \"" + std::string(name) + "\"";
  std::string said;
  int error = 0;
  {
    const Deadline deadline(DisplayAnswerSeconds, "open window: " + display +
                                                      " did not answer within " +
                                                      std::to_string(DisplayAnswerSeconds) + " s");
    // Xlib prints why a server refused the connection: its words go into ours.
    StderrKept kept;
    errno = 0;
    display_ = XOpenDisplay(nullptr);
    error = errno;
    said = kept.Restore();
  }
  if (display_ != nullptr) return;
  // Xlib returns no display, with nothing said, when an allocation fails on the way.
  if (error == ENOMEM) {
    const Making making("a connection to the X display");
    RanOutOfMemory();
  }
  if (const std::string fds = FileDescriptorsShort(); !fds.empty()) {
    why_ = "cannot connect to " + display + ": " + fds;
    return;
  }
  why_ = "cannot connect to " + display + (said.empty() ? "" : ": " + said);
}

XDisplayAnswer::~XDisplayAnswer() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

bool RoomToConnect() {
  // Starting SDL's video on X takes under half a MiB more than the connection made before it
  // (measured under ulimit -v). SDL gives back what it took before it says it failed, so the
  // room is judged with a wide margin: with less than this to spare, memory is what it lacked.
  constexpr std::size_t Spare = std::size_t{16} << 20;
  void* room = mmap(nullptr, Spare, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  munmap(room, Spare);
  return true;
}

std::string FileDescriptorsShort() {
  // Connecting and starting SDL's video on X or Wayland take a handful of descriptors (the
  // socket, SDL's event and input files, a memory file for the shared buffers): with fewer
  // than this many free, they are what failed.
  constexpr int Spare = 16;
  int opened[Spare];
  int n = 0;
  for (; n < Spare; ++n) {
    opened[n] = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (opened[n] < 0) break;
  }
  for (int i = 0; i < n; ++i) close(opened[i]);
  if (n == Spare) return "";
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  return "too few file descriptors: the game may have " + std::to_string(limit.rlim_cur) +
         " open at once (ulimit -n), and " + std::to_string(n) + " are left";
}

}  // namespace engine
