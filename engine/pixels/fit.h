// Fitting the logical screen into the window: the scale that keeps its proportions, the
// centred rectangle it covers and the filter that suits that scale.
#pragma once

namespace engine {

enum class Filter {
  Nearest,  // a whole scale: every pixel becomes a square of whole pixels
  Linear,   // below 1: bilinear smoothing
  Sharp,    // above 1, not whole: nearest to `multiple`, then bilinear down
};

struct Fit {
  double scale = 0;
  int x = 0, y = 0, w = 0, h = 0;  // the covered rectangle, in device pixels of the window
  Filter filter = Filter::Linear;
  int multiple = 1;  // the whole scale a Sharp fit enlarges to first
};

// The fit of a `logicalW` x `logicalH` screen into a drawable area of `drawableW` x `drawableH`.
// Empty areas and screens give an empty fit.
Fit FitScreen(int drawableW, int drawableH, int logicalW, int logicalH);

}  // namespace engine
