// The kept screen: which images of a frame are the last frame's, and laying only what changed.
#include "engine/pixels/compose.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr int BandRows = 8;  // a small image is compared in bands of this many rows

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  const PixelRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                    std::min(a.y1, b.y1)};
  return r.Empty() ? PixelRect{} : r;
}

// The screen's pixels that source columns u0 to u1 - 1 and rows v0 to v1 - 1 can land on,
// with a pixel to spare on each side for the rounding of their edges.
PixelRect Landing(const Transform& t, int u0, int v0, int u1, int v1) {
  const double ax = t.tx + t.scale * u0, bx = t.tx + t.scale * u1;
  const double ay = t.ty + t.scale * v0, by = t.ty + t.scale * v1;
  const auto lo = [](double a, double b) {
    return static_cast<int>(std::floor(std::min(a, b))) - 1;
  };
  const auto hi = [](double a, double b) {
    return static_cast<int>(std::ceil(std::max(a, b))) + 1;
  };
  return {lo(ax, bx), lo(ay, by), hi(ax, bx), hi(ay, by)};
}

// Copies the rectangle `r` between the screen and a buffer that holds the pixels of `whole`.
void CopyIn(Image& screen, const std::vector<Rgba>& buffer, const PixelRect& whole,
            const PixelRect& r) {
  const int w = whole.x1 - whole.x0;
  for (int y = r.y0; y < r.y1; ++y) {
    const Rgba* from = &buffer[static_cast<std::size_t>(y - whole.y0) * w + (r.x0 - whole.x0)];
    std::memcpy(&screen.At(r.x0, y), from, sizeof(Rgba) * (r.x1 - r.x0));
  }
}

void CopyOut(const Image& screen, std::vector<Rgba>& buffer, const PixelRect& whole) {
  const int w = whole.x1 - whole.x0;
  buffer.resize(static_cast<std::size_t>(whole.Area()));
  for (int y = whole.y0; y < whole.y1; ++y) {
    std::memcpy(&buffer[static_cast<std::size_t>(y - whole.y0) * w], &screen.At(whole.x0, y),
                sizeof(Rgba) * w);
  }
}

bool Small(const Image& img) {
  return std::int64_t{img.w} * img.h <= Compositor::SmallImage;
}

}  // namespace

Image& Compositor::BeginFrame(int w, int h) {
  if (screen_.w != w || screen_.h != h) {
    screen_ = NewImage(w, h);
    known_ = false;
    uploadAll_ = true;
  } else if (!known_) {
    clearAll();
  }
  mode_ = known_ ? Mode::First : Mode::Fresh;
  if (!known_) laid_.clear();
  drawn_ = 0;
  overlap_ = false;
  dirty_.clear();
  // A screen started afresh is uploaded whole: what was shown before is not known.
  if (!known_) markAll();
  screen_.compose.to = this;
  return screen_;
}

bool Compositor::sameImage(const Laid& was, const Image& src, const Transform& t) const {
  if (!(was.t.scale == t.scale && was.t.tx == t.tx && was.t.ty == t.ty)) return false;
  if (was.w != src.w || was.h != src.h) return false;
  if (!Small(src)) return was.version == src.version;
  // The first image must be unchanged; a later one is compared band by band.
  return drawn_ > 0 || was.pixels == src.pixels;
}

void Compositor::DrawOnScreen(const Image& src, const Transform& t) {
  if (mode_ == Mode::First) {
    if (!laid_.empty() && sameImage(laid_[0], src, t)) {
      mode_ = Mode::Matching;
      drawn_ = 1;
      return;
    }
    clearAll();
    markAll();
    laid_.clear();
    mode_ = Mode::Fresh;
  } else if (mode_ == Mode::Matching) {
    if (drawn_ < laid_.size() && sameImage(laid_[drawn_], src, t)) {
      drawChanges(laid_[drawn_], src);
      ++drawn_;
      return;
    }
    restoreUnder(drawn_);
    laid_.resize(drawn_);
    mode_ = Mode::Fresh;
  }
  // Settle unties the screen, so that drawing onto a settled screen never comes here.
  assert(mode_ != Mode::Settled);
  drawFresh(src, t);
}

void Compositor::drawFresh(const Image& src, const Transform& t) {
  laid_.resize(drawn_);
  Laid& l = laid_.emplace_back();
  l.t = t;
  l.w = src.w;
  l.h = src.h;
  l.version = src.version;
  l.covered = DrawnRect(screen_, src, t);
  if (Small(src)) l.pixels = src.pixels;
  if (drawn_ > 0) {
    for (std::size_t i = 1; i < drawn_; ++i)
      overlap_ = overlap_ || Overlap(laid_[i].covered, l.covered);
    CopyOut(screen_, l.under, l.covered);
  }
  DrawImageIn(screen_, src, t, l.covered);
  if (!l.covered.Empty()) dirty_.push_back(l.covered);
  ++drawn_;
}

void Compositor::drawChanges(Laid& was, const Image& src) {
  // A large image of the same version, or any image that covers nothing, has not changed.
  if (!Small(src) || was.covered.Empty()) return;
  const std::size_t w = static_cast<std::size_t>(src.w);
  for (int band = 0; band < src.h; band += BandRows) {
    int u0 = src.w, u1 = 0;
    const int end = std::min(src.h, band + BandRows);
    for (int v = band; v < end; ++v) {
      const Rgba* now = &src.pixels[v * w];
      Rgba* kept = &was.pixels[v * w];
      if (std::memcmp(now, kept, sizeof(Rgba) * w) == 0) continue;
      // The first and last differing pixels, found a chunk at a time.
      constexpr int Chunk = 8;
      int a = 0, b = src.w;
      while (a + Chunk <= b && std::memcmp(now + a, kept + a, sizeof(Rgba) * Chunk) == 0)
        a += Chunk;
      while (now[a] == kept[a]) ++a;
      while (b - Chunk >= a &&
             std::memcmp(now + b - Chunk, kept + b - Chunk, sizeof(Rgba) * Chunk) == 0) {
        b -= Chunk;
      }
      while (now[b - 1] == kept[b - 1]) --b;
      u0 = std::min(u0, a);
      u1 = std::max(u1, b);
      std::memcpy(kept, now, sizeof(Rgba) * w);
    }
    if (u1 <= u0) continue;
    const PixelRect block = Intersect(Landing(was.t, u0, band, u1, end), was.covered);
    if (block.Empty()) continue;
    CopyIn(screen_, was.under, was.covered, block);
    DrawImageIn(screen_, src, was.t, block);
    dirty_.push_back(block);
  }
}

void Compositor::restoreUnder(std::size_t from) {
  for (std::size_t i = std::max<std::size_t>(from, 1); i < laid_.size(); ++i) {
    const Laid& l = laid_[i];
    if (l.covered.Empty()) continue;
    CopyIn(screen_, l.under, l.covered, l.covered);
    dirty_.push_back(l.covered);
  }
}

void Compositor::Settle() {
  switch (mode_) {
    case Mode::First:
      clearAll();
      break;
    case Mode::Matching:
      restoreUnder(drawn_);
      break;
    case Mode::Fresh:
    case Mode::Settled:
      break;
  }
  mode_ = Mode::Settled;
  screen_.compose.to = nullptr;
}

std::span<const PixelRect> Compositor::EndFrame() {
  screen_.compose.to = nullptr;
  switch (mode_) {
    case Mode::First:  // no image: the frame wrote the screen itself, or drew nothing
    case Mode::Settled:
      known_ = false;
      markAll();
      break;
    case Mode::Matching:
      restoreUnder(drawn_);
      laid_.resize(drawn_);
      known_ = true;
      break;
    case Mode::Fresh:
      // With no image drawn, the frame may have written the screen itself.
      known_ = drawn_ > 0 && !overlap_;
      if (drawn_ == 0) markAll();
      break;
  }
  mode_ = Mode::Settled;
  if (uploadAll_) markAll();
  uploadAll_ = false;
  // Neighbouring bands that nearly join go up as one.
  JoinNeighbours(dirty_);
  return dirty_;
}

void Compositor::clearAll() {
  // Transparent black is all zero bytes.
  std::memset(static_cast<void*>(screen_.pixels.data()), 0, screen_.pixels.size() * sizeof(Rgba));
}

void Compositor::markAll() {
  dirty_.assign(1, PixelRect{0, 0, screen_.w, screen_.h});
}

}  // namespace engine
