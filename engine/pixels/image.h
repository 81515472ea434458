// The engine's images: rectangles of RGBA pixels with premultiplied alpha, top row first.
// The window's logical screen, the LCD and every loaded picture are such images.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(Rgba, Rgba) = default;
};

class Compositor;  // engine/compose.h

// Ties the window's screen to the compositor that notes the images drawn onto it during a
// frame. A copy of the screen is an ordinary image: the tie is not copied.
struct ComposeLink {
  Compositor* to = nullptr;
  ComposeLink() = default;
  ComposeLink(const ComposeLink&) {}
  ComposeLink& operator=(const ComposeLink&) { return *this; }
};

struct Image {
  int w = 0, h = 0;
  std::vector<Rgba> pixels;  // w * h, row-major, premultiplied alpha
  // Which state of its pixels the image holds: a number no other state of any image had,
  // renewed by the engine's drawing into it. Code that writes `pixels` itself calls Changed,
  // so that the window does not keep showing the image as it was (engine/compose.h).
  std::uint64_t version = 0;
  ComposeLink compose;  // set only on the window's screen while a frame is drawn

  void Changed();

  int Width() const { return w; }
  int Height() const { return h; }
  Rgba& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * w + x]; }
  const Rgba& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

// A blank image, every pixel transparent black.
Image NewImage(int w, int h);

// An image from straight-alpha RGBA bytes, 4 per pixel, row-major; alpha is premultiplied here.
Image ImageFromPixels(int w, int h, std::span<const std::uint8_t> rgba);
// The same from straight-alpha pixels whose storage the image takes over, without a copy;
// missing pixels are transparent, extra ones dropped.
Image ImageFromPixels(int w, int h, std::vector<Rgba>&& straight);

// Called by the engine's drawing before it changes the pixels of `dst`: a screen whose images
// the window was to lay has them laid first, and the image takes a new version.
void BeginWrite(Image& dst);

// Replaces every pixel with `c` (taken as straight alpha).
void Fill(Image& dst, Rgba c);

// `c` with its colour channels multiplied by its alpha.
Rgba Premultiply(Rgba c);

}  // namespace engine
