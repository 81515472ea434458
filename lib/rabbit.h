// A rabbit on the road: its lane, its progress from the far end (0) to the near end (1),
// and the progress it makes per play tick.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/random.h"
#include "engine/pixels/image.h"

namespace pomalune {

struct Point {
  float x = 0, y = 0;
};

struct Rabbit {
  std::int64_t Lane = 0;  // 0 (leftmost) to 4, fixed at creation
  double T = 0;           // progress along the road; it has arrived at 1 or more
  double Speed = 0;       // progress added per play tick

  // Its point on the hopping path, in LCD pixels.
  Point Position() const;
  // Draws its sprite into the LCD, sized and animated by its progress.
  void Draw(engine::Image& dst, const std::array<engine::Image, 4>& frames) const;
};

// A rabbit at the far end of the road, in a random lane, with a speed that grows with the
// score. Draws the lane first, then the speed's random part.
Rabbit newRabbit(std::int64_t score, engine::Random& random = engine::SharedRandom());

// The speed of a rabbit made at `score` whose random draw in [0, 1) was `u`.
double rabbitSpeed(std::int64_t score, double u);

}  // namespace pomalune
