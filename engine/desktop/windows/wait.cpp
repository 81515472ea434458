// The desktop loop's wait on Windows: a waitable timer set to the time left, in the 100 ns
// units that Windows counts in. A high-resolution timer wakes within a fraction of a
// millisecond; where there is none (before Windows 10 1803) an ordinary one keeps to the
// system's timer, which SDL sets to 1 ms while it runs.
#include <SDL.h>
#include <windows.h>

#include "engine/desktop/system.h"

namespace engine {

namespace {

// CreateWaitableTimerExW's flag for a high-resolution timer, which mingw-w64's headers lack.
constexpr DWORD HighResolutionTimer = 0x00000002;

constexpr std::uint64_t UnitsPerSecond = 10'000'000;  // Windows' 100 ns units

// The loop thread's timer, made at its first wait; null when none could be made.
HANDLE loopTimer() {
  static const HANDLE timer = [] {
    HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, HighResolutionTimer, TIMER_ALL_ACCESS);
    return t != nullptr ? t : CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  }();
  return timer;
}

// `counts` of a clock of `frequency` counts a second in 100 ns units, rounded up, so that a
// wait for them never ends before that many counts have passed.
std::uint64_t unitsOf(std::uint64_t counts, std::uint64_t frequency) {
  const std::uint64_t whole = counts / frequency, rest = counts % frequency;
  return whole * UnitsPerSecond + (rest * UnitsPerSecond + frequency - 1) / frequency;
}

}  // namespace

void WaitUntil(std::uint64_t deadline) {
  // Each round sleeps the time left; a timer that fires early, by the clocks' small difference
  // in rate, is set again for the rest.
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  for (std::uint64_t now = SDL_GetPerformanceCounter(); now < deadline;
       now = SDL_GetPerformanceCounter()) {
    const std::uint64_t units = unitsOf(deadline - now, frequency);
    const HANDLE timer = loopTimer();
    LARGE_INTEGER due{};
    due.QuadPart = -static_cast<LONGLONG>(units);  // negative: relative to now
    if (timer != nullptr && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
      WaitForSingleObject(timer, INFINITE);
    } else {
      // Without a timer, SDL's delay in whole milliseconds, rounded up.
      SDL_Delay(static_cast<Uint32>((units + 9'999) / 10'000));
    }
  }
}

}  // namespace engine
