// An X server of its own for the shell's tests and the benchmarks, started the way the window
// tests start theirs (xserver.cpp): Xvfb on a free display, ready for clients. It prints the
// display and the server's process id on one line, then keeps the server until it is told to
// stop (SIGTERM or SIGINT), and stops it.
//   xserver SCREEN [OPTION...]    e.g. xserver 2600x2000x24
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/window/xserver.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: xserver SCREEN [OPTION...]\n");
    return 2;
  }
  // Told to stop, it stops the server first: the signals are taken here, not by default.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  const xtest::Xvfb x(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  if (!x.Ok()) {
    std::fprintf(stderr, "xserver: Xvfb did not start\n");
    return 1;
  }
  std::printf("%s %d\n", x.Display().c_str(), static_cast<int>(x.Pid()));
  std::fflush(stdout);
  int which = 0;
  sigwait(&stop, &which);
  return 0;
}
