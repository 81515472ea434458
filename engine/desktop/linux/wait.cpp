#include "engine/desktop/system.h"

#include <SDL.h>

#include <ctime>

#include "engine/loop/pacer.h"

namespace engine {

void WaitUntil(std::uint64_t deadline) {
  // One sleep to an absolute time, on the monotonic clock that sleeps can wait for (the loop's
  // counter may run on another). Woken early by a signal, or by the clocks' small difference
  // in rate, it sleeps the rest.
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  for (std::uint64_t now = SDL_GetPerformanceCounter(); now < deadline;
       now = SDL_GetPerformanceCounter()) {
    std::timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    at = TimeAfter(at, deadline - now, frequency);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
  }
}

}  // namespace engine
