// Rescaling on the CPU: a table of samples per window column and row, made once per fit, then
// a few lookups and multiplications per window pixel.
#include "engine/pixels/rescale.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

namespace {

constexpr std::uint32_t One = 4096;  // a weight of 1; 12 bits keep a pixel's sum in 32 bits

std::int64_t floorDiv(std::int64_t n, std::int64_t d) {
  return n / d - ((n % d != 0) && ((n < 0) != (d < 0)));
}

static_assert(std::endian::native == std::endian::little, "an Rgba's red is its word's low byte");

// An Rgba's four bytes as one word, red lowest.
std::uint32_t word(Rgba c) {
  std::uint32_t w;
  std::memcpy(&w, &c, sizeof w);
  return w;
}

// A pixel of the picture from a colour: each channel where the layout keeps it. A layout in
// the colour's own byte order (a canvas's) takes the colour as it is, without moving a byte.
class Packer {
 public:
  explicit Packer(const PixelLayout& l)
      : l_(l), inOrder_(l.rShift == 0 && l.gShift == 8 && l.bShift == 16) {}
  std::uint32_t operator()(Rgba c) const {
    if (inOrder_) return (word(c) & 0x00ffffffu) | l_.opaque;
    return (std::uint32_t{c.r} << l_.rShift) | (std::uint32_t{c.g} << l_.gShift) |
           (std::uint32_t{c.b} << l_.bShift) | l_.opaque;
  }

 private:
  PixelLayout l_;
  bool inOrder_;
};

// Two pixels of the same colour; their alpha, which no window pixel shows, aside.
bool same(Rgba p, Rgba q) {
  return ((word(p) ^ word(q)) & 0x00ffffffu) == 0;
}

// (p * wp + q * wq + 1/2) / One in each colour, for weights that make One together.
Rgba mix2(Rgba p, std::uint32_t wp, Rgba q, std::uint32_t wq) {
  const auto mix = [&](auto c) {
    return static_cast<std::uint8_t>(((p.*c) * wp + (q.*c) * wq + One / 2) / One);
  };
  return Rgba{mix(&Rgba::r), mix(&Rgba::g), mix(&Rgba::b), 255};
}

// The window pixel (x, y) in `p`, which holds it.
std::uint32_t* at(const Picture& p, int x, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(p.pixels) +
                                          static_cast<std::ptrdiff_t>(y - p.y0) * p.pitch) +
         (x - p.x0);
}

}  // namespace

bool Rescaler::Fit(int screenW, int screenH, int windowW, int windowH, PixelRect source) {
  const PixelRect whole{0, 0, screenW, screenH};
  source = source.Empty() ? whole
                          : PixelRect{std::max(source.x0, 0), std::max(source.y0, 0),
                                      std::min(source.x1, screenW), std::min(source.y1, screenH)};
  if (source.Empty()) source = whole;
  if (screenW == screenW_ && screenH == screenH_ && windowW == windowW_ && windowH == windowH_ &&
      source == source_) {
    return false;
  }
  screenW_ = screenW, screenH_ = screenH, windowW_ = windowW, windowH_ = windowH;
  source_ = source;
  fit_ = FitScreen(windowW, windowH, source.x1 - source.x0, source.y1 - source.y0);
  // The samples of `fitLen` window pixels along an axis of `len` screen pixels. A window
  // pixel's centre o + 1/2 maps back to (o + 1/2) * len / fitLen screen pixels, or to m times
  // that in the sharp filter's enlargement; its samples are the two pixels whose centres lie
  // either side, (2o + 1) len / (2 fitLen) - 1/2 measured in pixels, worked in integers. The
  // source rectangle's screen pixels start at `first`.
  const auto axis = [this](std::vector<Tap>& taps, int first, int len, int fitLen) {
    taps.assign(static_cast<std::size_t>(std::max(fitLen, 0)), Tap{});
    const int m = fit_.filter == Filter::Sharp ? fit_.multiple : 1;
    const std::int64_t big = std::int64_t{len} * m;  // the length that is sampled
    const std::int64_t den = 2 * std::int64_t{fitLen};
    for (int o = 0; o < fitLen; ++o) {
      Tap& t = taps[static_cast<std::size_t>(o)];
      if (fit_.filter == Filter::Nearest) {
        t.a = t.b = first + static_cast<int>(floorDiv((2 * std::int64_t{o} + 1) * len, den));
        continue;
      }
      const std::int64_t num = (2 * std::int64_t{o} + 1) * big - fitLen;
      std::int64_t i0 = floorDiv(num, den);
      std::int64_t w = ((num - i0 * den) * One + den / 2) / den;
      if (w == One) ++i0, w = 0;
      const auto clamp = [&](std::int64_t i) {
        return first + static_cast<int>(std::clamp<std::int64_t>(i, 0, big - 1) / m);
      };
      t.a = clamp(i0);
      t.b = clamp(i0 + 1);
      t.wb = t.a == t.b ? 0 : static_cast<std::uint32_t>(w);
    }
  };
  axis(cols_, source.x0, source.x1 - source.x0, fit_.w);
  axis(rows_, source.y0, source.y1 - source.y0, fit_.h);
  return true;
}

PixelRect Rescaler::Reach(const PixelRect& changed) const {
  // The window pixels whose samples touch the changed pixels; both samples only grow along
  // an axis, so they form one run.
  const auto span = [](const std::vector<Tap>& taps, int lo, int hi, int offset) {
    const auto first =
        std::partition_point(taps.begin(), taps.end(), [lo](const Tap& t) { return t.b < lo; });
    const auto last =
        std::partition_point(first, taps.end(), [hi](const Tap& t) { return t.a < hi; });
    return std::pair{static_cast<int>(first - taps.begin()) + offset,
                     static_cast<int>(last - taps.begin()) + offset};
  };
  const auto [x0, x1] = span(cols_, changed.x0, changed.x1, fit_.x);
  const auto [y0, y1] = span(rows_, changed.y0, changed.y1, fit_.y);
  const PixelRect r{x0, y0, x1, y1};
  return r.Empty() ? PixelRect{} : r;
}

void Rescaler::drawRect(const Image& screen, const Picture& to, const PixelRect& r) const {
  // Most window pixels need less than the whole blend, with the same result: at sharp scales
  // many sit inside one enlarged screen pixel along an axis (a weight of 0), and most of the
  // screen is runs of one colour, where a blend of equal pixels is that pixel. The blend
  // (upper * wt + lower * wy + 1/2) / One^2, with upper and lower each a multiple of One when
  // its two pixels are equal, reduces exactly to the shorter sums below.
  const Packer pack(to.layout);
  const int n = r.x1 - r.x0;
  const std::size_t rowBytes = sizeof(std::uint32_t) * static_cast<std::size_t>(n);
  const Tap* above = nullptr;  // the samples of the row above, when it is in this rectangle
  for (int y = r.y0; y < r.y1; ++y) {
    const Tap& ty = rows_[static_cast<std::size_t>(y - fit_.y)];
    std::uint32_t* out = at(to, r.x0, y);
    // A row with the samples of the row above is that row again.
    if (above != nullptr && above->a == ty.a && above->b == ty.b && above->wb == ty.wb) {
      std::memcpy(out, at(to, r.x0, y - 1), rowBytes);
      continue;
    }
    above = &ty;
    const Rgba* top = &screen.At(0, ty.a);
    const Rgba* bottom = &screen.At(0, ty.b);
    const Tap* tx = &cols_[static_cast<std::size_t>(r.x0 - fit_.x)];
    if (fit_.filter == Filter::Nearest) {
      for (int i = 0; i < n; ++i, ++tx) out[i] = pack(top[tx->a]);
      continue;
    }
    const std::uint32_t wy = ty.wb, wt = One - wy;
    if (wy == 0) {
      // The row lies within one screen row: (upper + One / 2) / One.
      for (int i = 0; i < n; ++i, ++tx) {
        const Rgba p0 = top[tx->a], p1 = top[tx->b];
        const std::uint32_t wb = tx->wb, wa = One - wb;
        out[i] = pack(wb == 0 || same(p0, p1) ? p0 : mix2(p0, wa, p1, wb));
      }
      continue;
    }
    for (int i = 0; i < n; ++i, ++tx) {
      const std::uint32_t wb = tx->wb, wa = One - wb;
      const Rgba p00 = top[tx->a], p01 = top[tx->b], p10 = bottom[tx->a], p11 = bottom[tx->b];
      if (wb == 0 || (same(p00, p01) && same(p10, p11))) {
        // The column lies within one screen column: (p00 * wt + p10 * wy + One / 2) / One.
        out[i] = pack(same(p00, p10) ? p00 : mix2(p00, wt, p10, wy));
        continue;
      }
      const auto mix = [&](auto c) {
        const std::uint32_t upper = (p00.*c) * wa + (p01.*c) * wb;
        const std::uint32_t lower = (p10.*c) * wa + (p11.*c) * wb;
        return static_cast<std::uint8_t>((upper * wt + lower * wy + One * One / 2) / (One * One));
      };
      out[i] = pack(Rgba{mix(&Rgba::r), mix(&Rgba::g), mix(&Rgba::b), 255});
    }
  }
}

void Rescaler::DrawWhole(const Image& screen, const Picture& to) {
  DrawArea(screen, to, {0, 0, to.w, to.h});
}

void Rescaler::DrawArea(const Image& screen, const Picture& to, const PixelRect& area) const {
  if (area.Empty()) return;
  const std::uint32_t black = Packer(to.layout)(Rgba{});
  const PixelRect inside{std::max(area.x0, fit_.x), std::max(area.y0, fit_.y),
                         std::min(area.x1, fit_.x + fit_.w), std::min(area.y1, fit_.y + fit_.h)};
  for (int y = area.y0; y < area.y1; ++y) {
    std::uint32_t* out = at(to, area.x0, y);
    if (inside.Empty() || y < inside.y0 || y >= inside.y1) {
      std::fill(out, out + (area.x1 - area.x0), black);
      continue;
    }
    std::fill(out, out + (inside.x0 - area.x0), black);
    std::fill(out + (inside.x1 - area.x0), out + (area.x1 - area.x0), black);
  }
  if (!inside.Empty()) drawRect(screen, to, inside);
}

std::span<const PixelRect> Rescaler::Reached(std::span<const PixelRect> changed) {
  reached_.clear();
  for (const PixelRect& c : changed) {
    const PixelRect r = Reach(c);
    if (!r.Empty()) reached_.push_back(r);
  }
  JoinNeighbours(reached_);
  return reached_;
}

std::span<const PixelRect> Rescaler::Draw(const Image& screen, std::span<const PixelRect> changed,
                                          const Picture& to) {
  for (const PixelRect& r : Reached(changed)) drawRect(screen, to, r);
  return reached_;
}

}  // namespace engine
