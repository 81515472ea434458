// Source-over blending and copying of RGBA pictures.
#include "image.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// Rounds before clamping, so a result slightly outside 0 to 255 cannot wrap round in the cast.
uint8_t toByte(double v) {
  return uint8_t(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

void blend(Image& dst, int x, int y, Rgba c, double coverage) {
  if (!dst.contains(x, y) || coverage <= 0.0) return;
  double sa = c.a / 255.0 * std::min(coverage, 1.0);
  Rgba& d = dst.at(x, y);
  double da = d.a / 255.0;
  double oa = sa + da * (1.0 - sa);
  // Both layers are fully transparent; leaving here avoids dividing by zero below.
  if (oa <= 0.0) {
    d = {0, 0, 0, 0};
    return;
  }
  // Colours are stored unmultiplied, so each is weighted by its layer's alpha and the sum divided
  // by the combined alpha.
  auto channel = [&](uint8_t s, uint8_t t) { return toByte((s * sa + t * da * (1.0 - sa)) / oa); };
  d = {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), toByte(oa * 255.0)};
}

void paste(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.height; ++j) {
    // Goes through blend, which drops pixels beyond dst's edges, so x and y may be negative.
    for (int i = 0; i < src.width; ++i) blend(dst, x + i, y + j, src.at(i, j));
  }
}

Image enlarge(const Image& src, int zoom) {
  Image out(src.width * zoom, src.height * zoom);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) out.at(x, y) = src.at(x / zoom, y / zoom);
  }
  return out;
}

Rgba mix(Rgba a, Rgba b, double t) {
  // The difference is taken as int, so it can be negative when v is darker than u.
  auto lerp = [t](uint8_t u, uint8_t v) { return toByte(u + (v - u) * t); };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

}  // namespace artgen
