// The logical screen rescaled into a kept window-size picture on the CPU, with the filter that
// its fit calls for (engine/fit.h): the whole picture once, then only the window rectangles
// that the screen's changed rectangles reach. It sees no window system: the desktop writes its
// window's surface with it, the browser the pixels of a canvas.
//
// The filters are those of the window's GL path, pixel centre for pixel centre:
// - Nearest (a whole scale m): each window pixel shows the screen pixel under its centre.
// - Linear (below 1): bilinear between the 2 x 2 screen pixels around the point that the
//   window pixel's centre maps back to, clamped at the screen's edges.
// - Sharp (above 1, not whole): the screen enlarged by nearest to the whole `multiple` m,
//   then that enlargement sampled bilinearly as above; no enlarged copy is made.
// A window pixel is the screen's premultiplied colour over black; the bars around the fitted
// screen are black.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/pixels/fit.h"
#include "engine/pixels/image.h"
#include "engine/pixels/raster.h"

namespace engine {

// Where a picture's 32-bit pixels keep their channels: each colour's bit shift, and the bits
// set in every pixel (an opaque alpha, or nothing). The default is the bytes R, G, B, A in
// that order on a little-endian machine, as a canvas's pixels; an X window's 24-bit visual is
// {16, 8, 0, 0}.
struct PixelLayout {
  int rShift = 0, gShift = 8, bShift = 16;
  std::uint32_t opaque = 0xff000000u;
};

// The kept picture that the rescaler writes: w x h pixels of 32 bits, `pitch` bytes a row. A
// part of the window's picture starts at the window pixel (x0, y0) instead of its corner.
struct Picture {
  void* pixels = nullptr;
  int w = 0, h = 0, pitch = 0;
  PixelLayout layout;
  int x0 = 0, y0 = 0;
};

class Rescaler {
 public:
  // Fits a `screenW` x `screenH` screen into a `windowW` x `windowH` picture, or only its
  // rectangle `source` when that is not empty: a close-up that is drawn as if that rectangle
  // were the whole screen, with the same filters. True when the fit changed: the picture must
  // then be drawn whole.
  bool Fit(int screenW, int screenH, int windowW, int windowH, PixelRect source = {});
  const engine::Fit& Fitted() const { return fit_; }

  // The whole picture: the bars black, the screen rescaled into its fit. `to` and `screen`
  // have the sizes last given to Fit.
  void DrawWhole(const Image& screen, const Picture& to);
  // The window rectangle `area`, bars and all, into `to`, a part of the picture that holds it.
  void DrawArea(const Image& screen, const Picture& to, const PixelRect& area) const;
  // Rescales the window rectangles that the screen's `changed` rectangles reach, widened by
  // the filter's footprint, and gives them, neighbours joined, for sending.
  std::span<const PixelRect> Draw(const Image& screen, std::span<const PixelRect> changed,
                                  const Picture& to);
  // Those window rectangles alone, drawing nothing; valid until the next call of either.
  std::span<const PixelRect> Reached(std::span<const PixelRect> changed);
  // The window rectangle that the screen rectangle `changed` reaches; empty if none.
  PixelRect Reach(const PixelRect& changed) const;

 private:
  // One window column's (or row's) samples: the screen columns a and b, both in the source
  // rectangle, and the weight of b, in 4096ths.
  struct Tap {
    int a = 0, b = 0;
    std::uint32_t wb = 0;
  };
  void drawRect(const Image& screen, const Picture& to, const PixelRect& r) const;

  int screenW_ = 0, screenH_ = 0, windowW_ = 0, windowH_ = 0;
  PixelRect source_;  // the part of the screen that is fitted
  engine::Fit fit_;
  std::vector<Tap> cols_, rows_;  // for the fit's columns and rows, from its left and top
  std::vector<PixelRect> reached_;
};

}  // namespace engine
