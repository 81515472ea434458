// When the loop's ticks run: a fixed rate measured on the loop's clock, caught up before each
// frame, with long stalls forgiven. It reads no clock itself, so tests drive it with a fake one.
#pragma once

#include <cstdint>

namespace engine {

class TickScheduler {
 public:
  static constexpr int MaxCatchUp = 5;  // a stall longer than this many ticks drops the backlog

  // `frequency` is the clock's counts per second.
  explicit TickScheduler(std::uint64_t frequency, int ticksPerSecond = 60);

  // The number of ticks to run before the frame that starts at `now`: one before the very
  // first frame, then as many as have come due since the last one (possibly none). When the
  // previous frame started more than MaxCatchUp ticks' time ago, the backlog is dropped and a
  // single tick runs.
  int TicksDue(std::uint64_t now);

  // The clock time at which the next tick comes due.
  std::uint64_t NextTickAt() const;

 private:
  // Clock time of tick `n` counted from the origin.
  std::uint64_t dueAt(std::uint64_t n) const;

  std::uint64_t frequency_;
  std::uint64_t rate_;
  bool started_ = false;
  std::uint64_t origin_ = 0;     // when tick 0 of the current run came due
  std::uint64_t done_ = 0;       // ticks run since the origin
  std::uint64_t lastFrame_ = 0;  // when the previous frame started
};

}  // namespace engine
