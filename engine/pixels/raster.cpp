// Hard-edged drawing: images under scale and translation, rectangles, lines, rectangle
// outlines and discs, each clipped to the destination before a single pixel is touched.
#include "engine/pixels/raster.h"

#include "engine/pixels/compose.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Pixel spans are clipped in doubles before they become ints, so that no float (NaN,
// infinite, huge) can reach an index.
struct Span {
  int lo = 0, hi = 0;  // columns or rows lo to hi - 1
  bool Empty() const { return hi <= lo; }
};

// The pixels between two edges, each moved to floor(v + 0.5), clipped to [0, limit).
Span EdgeSpan(double a, double b, int limit) {
  if (std::isnan(a) || std::isnan(b)) return {};
  const double lo = std::clamp(std::floor(a + 0.5), 0.0, static_cast<double>(limit));
  const double hi = std::clamp(std::floor(b + 0.5), 0.0, static_cast<double>(limit));
  return {static_cast<int>(lo), static_cast<int>(hi)};
}

// The pixels whose centres i + 0.5 lie in [a, b], clipped to [0, limit). A candidate range
// only: callers test each pixel exactly.
Span CentreSpan(double a, double b, int limit) {
  if (std::isnan(a) || std::isnan(b)) return {};
  const double lo = std::clamp(std::floor(a - 0.5), 0.0, static_cast<double>(limit));
  const double hi = std::clamp(std::ceil(b + 0.5), 0.0, static_cast<double>(limit));
  return {static_cast<int>(lo), static_cast<int>(hi)};
}

std::uint8_t Scale255(unsigned v, unsigned f) {
  return static_cast<std::uint8_t>((v * f + 127) / 255);
}

// Source-over of a premultiplied colour.
void Blend(Rgba& d, Rgba s) {
  if (s.a == 255) {
    d = s;
    return;
  }
  const unsigned k = 255u - s.a;
  d = {static_cast<std::uint8_t>(s.r + Scale255(d.r, k)),
       static_cast<std::uint8_t>(s.g + Scale255(d.g, k)),
       static_cast<std::uint8_t>(s.b + Scale255(d.b, k)),
       static_cast<std::uint8_t>(s.a + Scale255(d.a, k))};
}

void FillSpans(Image& dst, Span xs, Span ys, Rgba premultiplied) {
  if (xs.Empty() || ys.Empty() || premultiplied.a == 0) return;
  for (int y = ys.lo; y < ys.hi; ++y) {
    Rgba* row = &dst.At(xs.lo, y);
    if (premultiplied.a == 255) {
      std::fill(row, row + (xs.hi - xs.lo), premultiplied);
    } else {
      for (int i = 0; i < xs.hi - xs.lo; ++i) Blend(row[i], premultiplied);
    }
  }
}

// The rectangle [x0, x1) x [y0, y1) with its edges moved to whole pixels.
void FillBox(Image& dst, double x0, double y0, double x1, double y1, Rgba premultiplied) {
  FillSpans(dst, EdgeSpan(x0, x1, dst.w), EdgeSpan(y0, y1, dst.h), premultiplied);
}

bool Finite(std::initializer_list<double> vs) {
  return std::all_of(vs.begin(), vs.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

namespace {

// The drawn rectangle's columns and rows, unclipped but for the destination.
bool DrawnSpans(const Image& dst, const Image& src, const Transform& t, Span& xs, Span& ys) {
  const double s = t.scale;
  if (src.w <= 0 || src.h <= 0 || !Finite({s, t.tx, t.ty}) || s == 0) return false;
  // The transformed rectangle, whichever way a negative scale turns it.
  const double ax = t.tx, bx = t.tx + s * src.w;
  const double ay = t.ty, by = t.ty + s * src.h;
  xs = EdgeSpan(std::min(ax, bx), std::max(ax, bx), dst.w);
  ys = EdgeSpan(std::min(ay, by), std::max(ay, by), dst.h);
  return !xs.Empty() && !ys.Empty();
}

}  // namespace

PixelRect DrawnRect(const Image& dst, const Image& src, const Transform& t) {
  Span xs, ys;
  if (!DrawnSpans(dst, src, t, xs, ys)) return {};
  return {xs.lo, ys.lo, xs.hi, ys.hi};
}

void DrawImage(Image& dst, const Image& src, const Transform& t) {
  // Reading the screen needs it complete; drawing onto it is the compositor's.
  if (src.compose.to != nullptr) src.compose.to->Settle();
  if (dst.compose.to != nullptr) {
    dst.compose.to->DrawOnScreen(src, t);
    return;
  }
  BeginWrite(dst);
  DrawImageIn(dst, src, t, {0, 0, dst.w, dst.h});
}

void DrawImageIn(Image& dst, const Image& src, const Transform& t, PixelRect clip) {
  Span xs, ys;
  if (!DrawnSpans(dst, src, t, xs, ys)) return;
  xs = {std::max(xs.lo, clip.x0), std::min(xs.hi, clip.x1)};
  ys = {std::max(ys.lo, clip.y0), std::min(ys.hi, clip.y1)};
  if (xs.Empty() || ys.Empty()) return;
  const double s = t.scale;

  // The source pixel under a drawn pixel's centre. Rounding the edges can put a centre just
  // on the image's far border, so the index is clamped.
  const auto sourceIndex = [s](int i, double origin, int size) {
    const double u = std::floor((i + 0.5 - origin) / s);
    return static_cast<int>(std::clamp(u, 0.0, static_cast<double>(size - 1)));
  };
  const int n = xs.hi - xs.lo;
  // The drawn columns' source columns; on the stack for any image up to a screen's width.
  constexpr int Kept = 2048;
  int kept[Kept];
  std::vector<int> more;
  int* columns = kept;
  if (n > Kept) {
    more.resize(static_cast<std::size_t>(n));
    columns = more.data();
  }
  for (int i = 0; i < n; ++i) columns[i] = sourceIndex(xs.lo + i, t.tx, src.w);
  // At scale 1 the drawn columns read one unbroken run of the source row.
  const bool run = columns[n - 1] - columns[0] == n - 1;

  int previousRow = -1;
  bool previousOpaque = false;
  for (int y = ys.lo; y < ys.hi; ++y) {
    const int v = sourceIndex(y, t.ty, src.h);
    Rgba* out = &dst.At(xs.lo, y);
    // An enlarged image repeats source rows: an opaque row already drawn is simply copied.
    if (v == previousRow && previousOpaque) {
      std::memcpy(out, &dst.At(xs.lo, y - 1), sizeof(Rgba) * n);
      continue;
    }
    const Rgba* in = &src.At(0, v);
    bool opaque = true;
    if (run) {
      const Rgba* from = in + columns[0];
      opaque = std::all_of(from, from + n, [](Rgba p) { return p.a == 255; });
      if (opaque) {
        std::memcpy(out, from, sizeof(Rgba) * n);
      } else {
        for (int i = 0; i < n; ++i) Blend(out[i], from[i]);
      }
    } else {
      for (int i = 0; i < n; ++i) {
        const Rgba p = in[columns[i]];
        opaque = opaque && p.a == 255;
        if (p.a != 0) Blend(out[i], p);
      }
    }
    previousRow = v;
    previousOpaque = opaque;
  }
}

void FillRect(Image& dst, float x, float y, float w, float h, Rgba c) {
  BeginWrite(dst);
  FillBox(dst, x, y, static_cast<double>(x) + w, static_cast<double>(y) + h, Premultiply(c));
}

void StrokeRect(Image& dst, float x, float y, float w, float h, float width, Rgba c) {
  BeginWrite(dst);
  const double hw = static_cast<double>(width) * 0.5;
  const double x0 = x, y0 = y, x1 = x0 + w, y1 = y0 + h;
  const Rgba p = Premultiply(c);
  if (!(hw > 0)) return;
  // Too small for a hole: the outline is one block.
  if (!(w > width) || !(h > width)) {
    FillBox(dst, x0 - hw, y0 - hw, x1 + hw, y1 + hw, p);
    return;
  }
  // Four bands centred on the edges; top and bottom run the full width, so none overlap.
  FillBox(dst, x0 - hw, y0 - hw, x1 + hw, y0 + hw, p);
  FillBox(dst, x0 - hw, y0 + hw, x0 + hw, y1 - hw, p);
  FillBox(dst, x1 - hw, y0 + hw, x1 + hw, y1 - hw, p);
  FillBox(dst, x0 - hw, y1 - hw, x1 + hw, y1 + hw, p);
}

void StrokeLine(Image& dst, float x1, float y1, float x2, float y2, float width, Rgba c) {
  BeginWrite(dst);
  double ax = x1, ay = y1, bx = x2, by = y2;
  const double hw = static_cast<double>(width) * 0.5;
  if (!Finite({ax, ay, bx, by, hw}) || !(hw > 0)) return;
  // The same pixels whichever end comes first.
  if (bx < ax || (bx == ax && by < ay)) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  const double dx = bx - ax, dy = by - ay;
  const double len = std::hypot(dx, dy);
  if (!(len > 0) || !std::isfinite(len)) return;
  const double ux = dx / len, uy = dy / len;
  // The normal points down, or right for an upright line, so that a line along a pixel edge
  // lights the pixels an axis-aligned rectangle would: centres in (lo, hi] on each axis.
  double nx = -uy, ny = ux;
  if (ny < 0 || (ny == 0 && nx < 0)) {
    nx = -nx;
    ny = -ny;
  }
  // The rectangle's corners bound the candidate pixels.
  const double ex = std::abs(nx) * hw, ey = std::abs(ny) * hw;
  const Span xs = CentreSpan(std::min(ax, bx) - ex, std::max(ax, bx) + ex, dst.w);
  const Span ys = CentreSpan(std::min(ay, by) - ey, std::max(ay, by) + ey, dst.h);
  const Rgba p = Premultiply(c);
  if (p.a == 0) return;
  // Both tests are linear along a row: narrow each row to the columns that can pass, then
  // test those exactly.
  const auto narrow = [](double& lo, double& hi, double k, double c, double a, double b) {
    // Keeps the x with a < k * x + c <= b.
    if (k == 0) {
      if (!(c > a && c <= b)) hi = lo - 1;
      return;
    }
    double x0 = (a - c) / k, x1 = (b - c) / k;
    if (x0 > x1) std::swap(x0, x1);
    lo = std::max(lo, x0);
    hi = std::min(hi, x1);
  };
  for (int j = ys.lo; j < ys.hi; ++j) {
    const double py = j + 0.5 - ay;
    double lo = xs.lo - 0.5 - ax, hi = xs.hi + 0.5 - ax;
    narrow(lo, hi, ux, py * uy, 0, len);
    narrow(lo, hi, nx, py * ny, -hw, hw);
    if (hi < lo) continue;
    const Span row = CentreSpan(lo + ax, hi + ax, dst.w);
    for (int i = std::max(row.lo, xs.lo); i < std::min(row.hi, xs.hi); ++i) {
      const double px = i + 0.5 - ax;
      const double along = px * ux + py * uy;
      const double across = px * nx + py * ny;
      if (along > 0 && along <= len && across > -hw && across <= hw) Blend(dst.At(i, j), p);
    }
  }
}

void FillCircle(Image& dst, float cx, float cy, float r, Rgba c) {
  BeginWrite(dst);
  const double x0 = cx, y0 = cy, rr = r;
  if (std::isnan(x0) || std::isnan(y0) || !(rr > 0)) return;
  const Rgba p = Premultiply(c);
  if (p.a == 0) return;
  const Span ys = CentreSpan(y0 - rr, y0 + rr, dst.h);
  for (int j = ys.lo; j < ys.hi; ++j) {
    const double dy = j + 0.5 - y0;
    const double room = rr * rr - dy * dy;
    if (!(room > 0)) continue;
    const double half = std::sqrt(room);
    const Span xs = CentreSpan(x0 - half, x0 + half, dst.w);
    for (int i = xs.lo; i < xs.hi; ++i) {
      const double dx = i + 0.5 - x0;
      if (dx * dx + dy * dy < rr * rr) Blend(dst.At(i, j), p);
    }
  }
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void JoinNeighbours(std::vector<PixelRect>& d) {
  for (std::size_t i = 0; i + 1 < d.size();) {
    const PixelRect u = Union(d[i], d[i + 1]);
    if (Overlap(d[i], d[i + 1]) || u.Area() * 4 <= (d[i].Area() + d[i + 1].Area()) * 5) {
      d[i] = u;
      d.erase(d.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    } else {
      ++i;
    }
  }
}

}  // namespace engine
