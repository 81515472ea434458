// The scooter and rabbit sprites, scaled up from the pixel-art grids in grids/.
#include <array>
#include <string_view>

#include "grid.h"
#include "grid_text.h"
#include "pictures.h"

namespace artgen {

namespace {

// Parses each sprite's text grid and scales it to its fixed canvas, putting the sprite's name in
// front of a parse error.
constexpr std::array<std::string_view, 4> kRabbitGrids{grids::rabbit_f0, grids::rabbit_f1,
                                                       grids::rabbit_f2, grids::rabbit_f3};

}  // namespace

engine::Result<Image, std::string> makeScooter() {
  auto grid = parseGrid(grids::scooter);
  if (!grid) return engine::Unexpected("scooter grid: " + grid.error());
  // Canvas sizes aren't whole multiples of the grid (498 / 23 is about 21.65), so pixels crossed
  // by block edges get partial alpha.
  return renderCoverage(*grid, kScooterSize.width, kScooterSize.height, {0, 0, 0, 255});
}

engine::Result<Image, std::string> makeRabbit(int frame) {
  auto grid = parseGrid(kRabbitGrids.at(size_t(frame)));
  if (!grid)
    return engine::Unexpected("rabbit frame " + std::to_string(frame) + " grid: " + grid.error());
  // A frame outside 0 to 3 throws from at() instead of returning an error.
  Size s = kRabbitSizes.at(size_t(frame));
  return renderNearest(*grid, s.width, s.height, kLcdFg);
}

}  // namespace artgen
