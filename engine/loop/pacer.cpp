#include "engine/loop/pacer.h"

namespace engine {

FramePacer::FramePacer(std::uint64_t frequency, double refreshHz) {
  if (!(refreshHz >= 1 && refreshHz <= 1000)) refreshHz = 60;
  period_ = static_cast<std::uint64_t>(static_cast<double>(frequency) / refreshHz);
  if (period_ == 0) period_ = 1;
}

std::uint64_t FramePacer::WakeAt(std::uint64_t now) {
  // A present within 7/8 of a period did not wait for the display; a longer one did, or the
  // frame was late, and the next one starts at once. The margin keeps a display whose real
  // rate is a little off its stated one from ever being slept past.
  const std::uint64_t early = period_ - period_ / 8;
  std::uint64_t wake = now;
  if (started_ && now >= lastEnd_ && now - lastEnd_ < early) wake = lastEnd_ + period_;
  started_ = true;
  lastEnd_ = wake;
  return wake;
}

timespec TimeAfter(timespec now, std::uint64_t counts, std::uint64_t frequency) {
  constexpr std::uint64_t Billion = 1'000'000'000;
  if (frequency == 0) return now;
  const std::uint64_t rest = counts % frequency;  // below one second: times a billion fits
  std::uint64_t ns =
      static_cast<std::uint64_t>(now.tv_nsec) + (rest * Billion + frequency - 1) / frequency;
  now.tv_sec += static_cast<std::time_t>(counts / frequency + ns / Billion);
  now.tv_nsec = static_cast<long>(ns % Billion);
  return now;
}

}  // namespace engine
