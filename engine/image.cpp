#include "engine/image.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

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

namespace {

// Premultiplies in place. Pictures are mostly runs of opaque or of fully transparent pixels,
// so those two cases go first; loading the pictures spends much of its time here.
void premultiplyAll(std::span<Rgba> pixels) {
  for (Rgba& p : pixels) {
    if (p.a == 255) continue;
    p = p.a == 0 ? Rgba{} : Premultiply(p);
  }
}

}  // namespace

Image ImageFromPixels(int w, int h, std::span<const std::uint8_t> rgba) {
  Image img = NewImage(w, h);
  const std::size_t n = std::min(img.pixels.size(), rgba.size() / 4);
  // An Rgba is its four bytes in order, so the pixels copy whole.
  static_assert(sizeof(Rgba) == 4 && std::is_trivially_copyable_v<Rgba>);
  if (n > 0) std::memcpy(img.pixels.data(), rgba.data(), n * 4);
  premultiplyAll(std::span(img.pixels).first(n));
  return img;
}

Image ImageFromPixels(int w, int h, std::vector<Rgba>&& straight) {
  Image img;
  img.w = w > 0 ? w : 0;
  img.h = h > 0 ? h : 0;
  img.pixels = std::move(straight);
  const std::size_t n = std::min(img.pixels.size(), static_cast<std::size_t>(img.w) * img.h);
  img.pixels.resize(static_cast<std::size_t>(img.w) * img.h, Rgba{});
  premultiplyAll(std::span(img.pixels).first(n));
  return img;
}

void Fill(Image& dst, Rgba c) {
  std::fill(dst.pixels.begin(), dst.pixels.end(), Premultiply(c));
}

}  // namespace engine
