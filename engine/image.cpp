#include "engine/image.h"

#include "engine/compose.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>

namespace engine {

namespace {

std::uint8_t MulDiv255(unsigned v, unsigned a) {
  return static_cast<std::uint8_t>((v * a + 127) / 255);
}

// The source of versions: each one is handed out once in the life of the process.
std::uint64_t NewVersion() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

void Image::Changed() {
  version = NewVersion();
}

void BeginWrite(Image& dst) {
  if (dst.compose.to != nullptr) dst.compose.to->Settle();
  dst.Changed();
}

Rgba Premultiply(Rgba c) {
  if (c.a == 255) return c;
  return {MulDiv255(c.r, c.a), MulDiv255(c.g, c.a), MulDiv255(c.b, c.a), c.a};
}

Image NewImage(int w, int h) {
  Image img;
  img.w = w > 0 ? w : 0;
  img.h = h > 0 ? h : 0;
  img.pixels.assign(static_cast<std::size_t>(img.w) * img.h, Rgba{});
  img.Changed();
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
  // An Rgba is its four bytes in order, so the pixels copy whole.
  static_assert(sizeof(Rgba) == 4 && std::is_trivially_copyable_v<Rgba>);
  std::vector<Rgba> straight(rgba.size() / 4);
  if (!straight.empty()) std::memcpy(straight.data(), rgba.data(), straight.size() * 4);
  return ImageFromPixels(w, h, std::move(straight));
}

Image ImageFromPixels(int w, int h, std::vector<Rgba>&& straight) {
  Image img;
  img.w = w > 0 ? w : 0;
  img.h = h > 0 ? h : 0;
  img.pixels = std::move(straight);
  const std::size_t n = std::min(img.pixels.size(), static_cast<std::size_t>(img.w) * img.h);
  img.pixels.resize(static_cast<std::size_t>(img.w) * img.h, Rgba{});
  premultiplyAll(std::span(img.pixels).first(n));
  img.Changed();
  return img;
}

void Fill(Image& dst, Rgba c) {
  BeginWrite(dst);
  std::fill(dst.pixels.begin(), dst.pixels.end(), Premultiply(c));
}

}  // namespace engine
