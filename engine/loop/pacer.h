// Frame pacing when the display's vertical sync cannot be trusted: a present that returns
// well before a refresh period has passed gets the rest of the period slept off.
#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

class FramePacer {
 public:
  // `frequency` is the clock's counts per second; `refreshHz` the display's rate, 60 when
  // it is not known.
  FramePacer(std::uint64_t frequency, double refreshHz);

  // Called when a frame's present returned at `now`: the time to wait for before the next
  // frame starts, `now` itself when the present already took about a refresh period.
  std::uint64_t WakeAt(std::uint64_t now);

 private:
  std::uint64_t period_;
  bool started_ = false;
  std::uint64_t lastEnd_ = 0;  // when the previous frame ended, as scheduled
};

// The time on a sleep's clock that lies `counts` counts of the loop's clock (of `frequency`
// counts a second) after `now`, rounded up to the next nanosecond: a sleep to it never ends
// before that many counts have passed.
timespec TimeAfter(timespec now, std::uint64_t counts, std::uint64_t frequency);

}  // namespace engine
