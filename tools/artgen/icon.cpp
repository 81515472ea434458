// The desktop icon: a crouching rabbit on a little LCD in the casing's red.
#include <cmath>

#include "grid.h"
#include "grid_text.h"
#include "paint.h"
#include "pictures.h"

namespace artgen {

std::expected<Image, std::string> makeIcon(int size) {
  auto grid = parseGrid(grids::rabbit_f0);
  if (!grid) return std::unexpected("rabbit frame 0 grid: " + grid.error());
  const double s = size;
  Image img(size, size);
  fillRoundBox(img, {0, 0, s, s}, s * 0.19, {118, 13, 18, 255});
  const double rim = std::max(1.0, std::round(s / 16));
  fillRoundBox(img, inset({0, 0, s, s}, rim), s * 0.12, kLcdBg);

  // The rabbit fills most of the screen, resting on its bottom edge.
  const int h = int(std::lround(s * 0.70));
  const int w = int(std::lround(h * double(kRabbitSizes[0].width) / kRabbitSizes[0].height));
  const Image rabbit = renderCoverage(*grid, w, h, kLcdFg);
  paste(img, rabbit, (size - w) / 2, size - int(rim) - int(std::lround(s * 0.09)) - h);
  return img;
}

}  // namespace artgen
