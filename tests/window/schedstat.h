// How long a thread has waited for a processor: the kernel's scheduler statistics, read by the
// window tests and their probe to tell a starved process from a slow one.
#pragma once

#include <fstream>
#include <string>

namespace xtest {

// Seconds that the thread whose schedstat file is `path` (/proc/PID/task/TID/schedstat,
// /proc/thread-self/schedstat) spent ready to run but waiting; 0 where there is no such file.
inline double RunDelay(const std::string& path) {
  // Three numbers: nanoseconds on a processor, nanoseconds waiting for one, and time slices.
  std::ifstream in(path);
  double running = 0, waiting = 0;
  if (!(in >> running >> waiting)) return 0;
  return waiting / 1e9;
}

}  // namespace xtest
