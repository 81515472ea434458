// Counts for the whole-process measurements, written to standard error, one line each:
//   first-frame REALTIME_NS                 the first callback after the first frame's present
//   mark FRAMES TICKS MONOTONIC_NS CPU_NS   at the first frame after each SIGUSR1
//   count FRAMES TICKS MONOTONIC_NS CPU_NS  at every 60th frame, for where there is no SIGUSR1
//                                           (Windows, under wine)
// CPU_NS is the CPU time of the whole process, every thread of it (the renderer's too), so
// that the time between two marks divided by the frames between them is the CPU of a frame.
#pragma once

#include <csignal>
#include <cstdio>
#include <ctime>

namespace pomalune::bench {

inline volatile std::sig_atomic_t marksAsked = 0;

struct LoopStats {
  long frames = 0, ticks = 0;
  int marksDone = 0;
  bool firstLogged = false;

  LoopStats() {
#ifdef SIGUSR1
    std::signal(SIGUSR1, [](int) { marksAsked = marksAsked + 1; });
#endif
  }
  // At the start of every callback: the first one after the first frame's present marks
  // when that frame was shown.
  void Callback() {
    if (frames == 1 && !firstLogged) {
      firstLogged = true;
      std::fprintf(stderr, "first-frame %lld\n", nanoseconds(CLOCK_REALTIME));
    }
  }
  void Tick() {
    Callback();
    ++ticks;
  }
  void Frame() {
    Callback();
    if (marksDone < marksAsked) {
      marksDone = marksAsked;
      log("mark");
    }
    if (frames % 60 == 0) log("count");
    ++frames;
  }

  void log(const char* what) const {
    std::fprintf(stderr, "%s %ld %ld %lld %lld\n", what, frames, ticks,
                 nanoseconds(CLOCK_MONOTONIC), nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
    std::fflush(stderr);
  }

  static long long nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  }
};

}  // namespace pomalune::bench
