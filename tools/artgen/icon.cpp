// The desktop icon: a crouching rabbit on a little LCD framed in the casing's red.
#include <cmath>

#include "grid.h"
#include "grid_text.h"
#include "paint.h"
#include "pictures.h"

namespace artgen {

namespace {

constexpr Rgba kFrame{118, 13, 18, 255};
constexpr int kSmallest = 16;  // the pixel-exact design, enlarged whole for the next sizes
constexpr int kFineFrom = 64;  // from this size on the icon is drawn smooth at its own size

// The 16 x 16 design: a one-pixel red frame with its corner pixels cut, the rabbit on the LCD.
engine::Result<Image, std::string> smallIcon() {
  auto grid = parseGrid(grids::icon_rabbit);
  if (!grid) return engine::Unexpected("icon rabbit grid: " + grid.error());
  Image img(kSmallest, kSmallest, kFrame);
  for (int y = 1; y < kSmallest - 1; ++y) {
    for (int x = 1; x < kSmallest - 1; ++x) img.at(x, y) = kLcdBg;
  }
  for (int x : {0, kSmallest - 1}) {
    for (int y : {0, kSmallest - 1}) img.at(x, y) = {0, 0, 0, 0};
  }
  paste(img, renderNearest(*grid, grid->cols, grid->rows, kLcdFg), 2, kSmallest - 2 - grid->rows);
  return img;
}

engine::Result<Image, std::string> fineIcon(int size) {
  auto grid = parseGrid(grids::rabbit_f0);
  if (!grid) return engine::Unexpected("rabbit frame 0 grid: " + grid.error());
  const double s = size;
  Image img(size, size);
  fillRoundBox(img, {0, 0, s, s}, s * 0.19, kFrame);
  const double rim = std::round(s / 16);
  fillRoundBox(img, inset({0, 0, s, s}, rim), s * 0.12, kLcdBg);
  // The rabbit fills most of the screen, resting near its bottom edge.
  const int h = int(std::lround(s * 0.70));
  const int w = int(std::lround(h * double(kRabbitSizes[0].width) / kRabbitSizes[0].height));
  paste(img, renderCoverage(*grid, w, h, kLcdFg), (size - w) / 2,
        size - int(rim) - int(std::lround(s * 0.09)) - h);
  return img;
}

}  // namespace

engine::Result<Image, std::string> makeIcon(int size) {
  if (size >= kFineFrom) return fineIcon(size);
  auto small = smallIcon();
  if (!small) return small;
  return enlarge(*small, size / kSmallest);
}

}  // namespace artgen
