// The RGBA picture buffer every generator function draws into, and source-over blending.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artgen {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

// Eight bits per channel, straight (not premultiplied) alpha, rows top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;

  Image() = default;
  Image(int w, int h, Rgba fill = {0, 0, 0, 0})
      : width(w), height(h), pixels(size_t(w) * h, fill) {}

  Rgba& at(int x, int y) { return pixels[size_t(y) * width + x]; }
  const Rgba& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Lays colour c over the pixel at (x, y) with c's alpha scaled by coverage (0 to 1).
// Points outside the image are ignored, so callers need not clip.
void blend(Image& dst, int x, int y, Rgba c, double coverage = 1.0);

// Copies src onto dst with its top-left corner at (x, y), source-over.
void paste(Image& dst, const Image& src, int x, int y);

// Enlarges src by a whole factor, each pixel becoming a zoom x zoom square.
Image enlarge(const Image& src, int zoom);

// Mixes two colours: t = 0 gives a, t = 1 gives b.
Rgba mix(Rgba a, Rgba b, double t);

}  // namespace artgen
