#include "engine/pixels/image.h"

#include "engine/base/out_of_memory.h"
#include "engine/pixels/compose.h"

#include <algorithm>
#include <atomic>
#include <bit>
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
  const Making making("an image of %d x %d pixels", w, h);
  Image img;
  img.w = w > 0 ? w : 0;
  img.h = h > 0 ? h : 0;
  img.pixels.assign(static_cast<std::size_t>(img.w) * img.h, Rgba{});
  img.Changed();
  return img;
}

namespace {

void premultiplyOne(Rgba& p) {
  if (p.a == 255) return;
  p = p.a == 0 ? Rgba{} : Premultiply(p);
}

// Premultiplies in place. Pictures are mostly runs of opaque or of fully transparent black
// pixels, which need nothing, so they are passed over four at a time: loading the pictures
// spends much of its time here.
void premultiplyAll(std::span<Rgba> pixels) {
  static_assert(std::endian::native == std::endian::little, "alpha is each word's top byte");
  constexpr std::uint64_t alphas = 0xff000000ff000000u;
  std::size_t i = 0;
  for (; i + 4 <= pixels.size(); i += 4) {
    std::uint64_t words[2];
    std::memcpy(words, static_cast<const void*>(&pixels[i]), sizeof words);
    if ((words[0] & words[1] & alphas) == alphas || (words[0] | words[1]) == 0) continue;
    for (std::size_t j = i; j < i + 4; ++j) premultiplyOne(pixels[j]);
  }
  for (; i < pixels.size(); ++i) premultiplyOne(pixels[i]);
}

}  // namespace

Image ImageFromPixels(int w, int h, std::span<const std::uint8_t> rgba) {
  const Making making("an image of %d x %d pixels", w, h);
  // An Rgba is its four bytes in order, so the pixels copy whole.
  static_assert(sizeof(Rgba) == 4 && std::is_trivially_copyable_v<Rgba>);
  std::vector<Rgba> straight(rgba.size() / 4);
  if (!straight.empty()) std::memcpy(straight.data(), rgba.data(), straight.size() * 4);
  return ImageFromPixels(w, h, std::move(straight));
}

Image ImageFromPixels(int w, int h, std::vector<Rgba>&& straight) {
  const Making making("an image of %d x %d pixels", w, h);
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
