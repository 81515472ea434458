#include "engine/loop/scheduler.h"

#include <algorithm>

namespace engine {

TickScheduler::TickScheduler(std::uint64_t frequency, int ticksPerSecond)
    : frequency_(std::max<std::uint64_t>(frequency, 1)),
      rate_(static_cast<std::uint64_t>(std::max(ticksPerSecond, 1))) {}

std::uint64_t TickScheduler::dueAt(std::uint64_t n) const {
  // Whole counts of the clock, without the drift that a rounded tick length would add up to.
  return origin_ +
         static_cast<std::uint64_t>(static_cast<unsigned __int128>(n) * frequency_ / rate_);
}

std::uint64_t TickScheduler::NextTickAt() const {
  return dueAt(done_);
}

int TickScheduler::TicksDue(std::uint64_t now) {
  const std::uint64_t stall = frequency_ * MaxCatchUp / rate_;
  const bool stalled = started_ && now > lastFrame_ && now - lastFrame_ > stall;
  if (!started_ || stalled || now < origin_) {
    // Start, or start again after a stall: one tick now and the next half a tick's time later,
    // so that frames at the tick rate fall midway between due times and their jitter never
    // makes one frame run two ticks and the next none.
    const std::uint64_t half = frequency_ / (2 * rate_);
    started_ = true;
    origin_ = now >= half ? now - half : 0;
    done_ = 1;
    lastFrame_ = now;
    return 1;
  }
  lastFrame_ = now;
  int n = 0;
  while (dueAt(done_) <= now) {
    ++done_;
    ++n;
  }
  return n;
}

}  // namespace engine
