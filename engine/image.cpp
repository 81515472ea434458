#include "engine/image.h"

#include <algorithm>

namespace engine {

namespace {

std::uint8_t MulDiv255(unsigned v, unsigned a) {
  return static_cast<std::uint8_t>((v * a + 127) / 255);
}

}  // namespace

Rgba Premultiply(Rgba c) {
  if (c.a == 255) return c;
  return {MulDiv255(c.r, c.a), MulDiv255(c.g, c.a), MulDiv255(c.b, c.a), c.a};
}

Image NewImage(int w, int h) {
  Image img;
  img.w = w > 0 ? w : 0;
  img.h = h > 0 ? h : 0;
  img.pixels.assign(static_cast<std::size_t>(img.w) * img.h, Rgba{});
  return img;
}

Image ImageFromPixels(int w, int h, std::span<const std::uint8_t> rgba) {
  Image img = NewImage(w, h);
  const std::size_t n = std::min(img.pixels.size(), rgba.size() / 4);
  for (std::size_t i = 0; i < n; ++i) {
    img.pixels[i] = Premultiply({rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]});
  }
  return img;
}

void Fill(Image& dst, Rgba c) {
  std::fill(dst.pixels.begin(), dst.pixels.end(), Premultiply(c));
}

}  // namespace engine
