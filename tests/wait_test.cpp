// The desktop loop's wait for its next frame: it never returns before its deadline, and it
// sleeps there instead of spinning a core, on Linux and on Windows alike.
#include "engine/desktop/system.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace {

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST(Wait, NeverReturnsBeforeItsDeadline) {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  // A deadline passed already, one now, and some ahead: less than a timer's tick, a
  // millisecond, a frame.
  for (const double seconds : {-0.001, 0.0, 0.0001, 0.001, 0.0167}) {
    SCOPED_TRACE(seconds);
    const std::uint64_t deadline = static_cast<std::uint64_t>(
        static_cast<double>(SDL_GetPerformanceCounter()) + seconds * frequency);
    engine::WaitUntil(deadline);
    EXPECT_GE(SDL_GetPerformanceCounter(), deadline);
  }
}

TEST(Wait, SleepsInsteadOfSpinning) {
  // Ten frames' waits of 20 ms: a wait that spins spends about that on a core, unless the
  // machine is so busy that it hardly runs at all; one that sleeps, a small part of it.
  const std::uint64_t frame = SDL_GetPerformanceFrequency() / 50;
  const double before = cpuSeconds();
  for (int i = 0; i < 10; ++i) engine::WaitUntil(SDL_GetPerformanceCounter() + frame);
  EXPECT_LT(cpuSeconds() - before, 0.1);
}

}  // namespace
