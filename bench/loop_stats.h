// Counts for the whole-process measurements, written to standard error: when the first frame
// was presented, and frames and ticks since SIGUSR1 marked the start of the measured time.
//   first-frame REALTIME_NS
//   mark-frames N mark-ticks N frames N ticks N seconds S
// where `seconds` runs from the mark to the last frame.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>

namespace pomalune::bench {

inline volatile std::sig_atomic_t markAsked = 0;

struct LoopStats {
  using Clock = std::chrono::steady_clock;
  long frames = 0, ticks = 0;
  long markFrames = -1, markTicks = 0;
  Clock::time_point markedAt, lastFrame;
  bool firstLogged = false;

  LoopStats() {
    std::signal(SIGUSR1, [](int) { markAsked = 1; });
  }
  // At the start of every callback: the first one after the first frame's present marks
  // when that frame was shown.
  void Callback() {
    if (frames == 1 && !firstLogged) {
      firstLogged = true;
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      std::fprintf(stderr, "first-frame %lld\n",
                   static_cast<long long>(std::chrono::nanoseconds(now).count()));
    }
  }
  void Tick() {
    Callback();
    ++ticks;
  }
  void Frame() {
    Callback();
    if (markAsked != 0 && markFrames < 0) {
      markFrames = frames;
      markTicks = ticks;
      markedAt = Clock::now();
    }
    ++frames;
    lastFrame = Clock::now();
  }
  ~LoopStats() {
    const double seconds =
        markFrames < 0 ? 0 : std::chrono::duration<double>(lastFrame - markedAt).count();
    std::fprintf(stderr, "mark-frames %ld mark-ticks %ld frames %ld ticks %ld seconds %.4f\n",
                 markFrames, markTicks, frames, ticks, seconds);
  }
};

}  // namespace pomalune::bench
