// Sizes and rectangles in whole pixels: of a window, a canvas or the logical screen.
#pragma once

#include <cstdint>

namespace engine {

struct Size {
  int w = 0, h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Columns x0 to x1 - 1 and rows y0 to y1 - 1.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  std::int64_t Area() const { return Empty() ? 0 : std::int64_t{x1 - x0} * (y1 - y0); }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace engine
