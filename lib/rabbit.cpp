#include "lib/rabbit.h"

#include "lib/config.h"

#include <algorithm>
#include <cmath>

namespace pomalune {

namespace {

constexpr double BaseSpeed = 0.01;     // progress per tick of every rabbit
constexpr double RandomSpeed = 0.006;  // times a uniform draw in [0, 1)
constexpr double SpeedGain = 0.0002;   // per point of score...
constexpr std::int64_t GainCap = 60;   // ...counting at most this many points
constexpr std::int64_t LaneCount = 5;

}  // namespace

double rabbitSpeed(std::int64_t score, double u) {
  const double m = static_cast<double>(std::min(score, GainCap));
  return (BaseSpeed + RandomSpeed * u) + SpeedGain * m;
}

Point Rabbit::Position() const {
  const double endX = LaneX[Lane];
  const double x = 120 + (endX - 120) * (T * T);
  const double y = 28 + 82 * T;
  // One arch every pi/14 of progress, growing from 2 pixels high to 6 at the near end.
  const double hop = std::abs(std::sin(14 * T)) * (4 * T + 2);
  return {static_cast<float>(x), static_cast<float>(y - hop)};
}

Rabbit newRabbit(std::int64_t score, engine::Random& random) {
  Rabbit r;
  r.Lane = random.IntBelow(LaneCount);
  const double u = random.Real();
  r.Speed = rabbitSpeed(score, u);
  r.T = 0;
  return r;
}

}  // namespace pomalune
