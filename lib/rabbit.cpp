#include "lib/rabbit.h"

#include <algorithm>
#include <cmath>

#include "lib/config.h"
#include "lib/draw.h"

namespace pomalune {

namespace {

constexpr double BaseSpeed = 0.01;     // progress per tick of every rabbit
constexpr double RandomSpeed = 0.006;  // times a uniform draw in [0, 1)
constexpr double SpeedGain = 0.0002;   // per point of score...
constexpr std::int64_t GainCap = 60;   // ...counting at most this many points
constexpr double RunRows = 82;         // rows from the road's far end to the scooter's

}  // namespace

double rabbitSpeed(std::int64_t score, double u) {
  const double m = static_cast<double>(std::min(score, GainCap));
  return (BaseSpeed + RandomSpeed * u) + SpeedGain * m;
}

Point Rabbit::Position() const {
  const double endX = LaneX[Lane];
  const double x = RoadCentre + (endX - RoadCentre) * (T * T);
  const double y = RoadTop + RunRows * T;
  // One arch every pi/14 of progress, growing from 2 pixels high to 6 at the near end.
  const double hop = std::abs(std::sin(14 * T)) * (4 * T + 2);
  return {static_cast<float>(x), static_cast<float>(y - hop)};
}

void Rabbit::Draw(engine::Image& dst, const std::array<engine::Image, 4>& frames) const {
  const Point p = Position();
  // Six pixels tall at the far end, 28 at the near end.
  const float h = static_cast<float>(6 + 22 * T);
  // A new frame every sixteenth of the road, so the four-frame hop runs four times along it.
  const auto frame = T >= 0 && T < 1e15 ? static_cast<std::int64_t>(16 * T) % 4 : 0;
  blitH(dst, frames[static_cast<std::size_t>(frame)], p.x, p.y + h * 0.5f, h);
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
