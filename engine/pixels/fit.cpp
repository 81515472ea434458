/*
 * Takes the smaller axis ratio as the scale, sizes and centres the rectangle from it, then picks
 * the filter by that scale.
 */
#include "engine/pixels/fit.h"

#include <algorithm>
#include <cmath>

namespace engine {

Fit FitScreen(int drawableW, int drawableH, int logicalW, int logicalH) {
  Fit f;
  // Returning here also keeps the divisions below from a zero divisor.
  if (drawableW <= 0 || drawableH <= 0 || logicalW <= 0 || logicalH <= 0) return f;
  f.scale = std::min(static_cast<double>(drawableW) / logicalW,
                     static_cast<double>(drawableH) / logicalH);
  f.w = std::min(drawableW, static_cast<int>(std::lround(logicalW * f.scale)));
  f.h = std::min(drawableH, static_cast<int>(std::lround(logicalH * f.scale)));
  // Halving drops the remainder, so an odd spare pixel falls on the right or bottom.
  f.x = (drawableW - f.w) / 2;
  f.y = (drawableH - f.h) / 2;
  if (f.scale < 1) {
    f.filter = Filter::Linear;
  } else if (f.scale == std::floor(f.scale)) {
    f.filter = Filter::Nearest;
    f.multiple = static_cast<int>(f.scale);
  } else {
    f.filter = Filter::Sharp;
    // 320 x 240 in 1000 x 700 scales by about 2.92, so this gives 3.
    f.multiple = static_cast<int>(std::ceil(f.scale));
  }
  return f;
}

}  // namespace engine
