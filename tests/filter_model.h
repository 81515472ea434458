// A plain model of how the window shows the logical screen, in doubles, pixel by pixel: the
// fit, the black bars and the three filters, for comparing rescaled pictures and window
// captures with (within 1 per channel: the window's own arithmetic rounds differently).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/pixels/fit.h"
#include "engine/pixels/image.h"

namespace filter_model {

// The colour that window pixel (x, y) shows, opaque, for `screen` in a w x h window.
inline engine::Rgba Shown(const engine::Image& screen, const engine::Fit& f, int x, int y) {
  if (x < f.x || y < f.y || x >= f.x + f.w || y >= f.y + f.h) return {0, 0, 0, 255};
  // The window pixel's centre on the screen, in screen pixels.
  const double u = (x - f.x + 0.5) * screen.w / f.w;
  const double v = (y - f.y + 0.5) * screen.h / f.h;
  if (f.filter == engine::Filter::Nearest) {
    engine::Rgba p = screen.At(static_cast<int>(u), static_cast<int>(v));
    p.a = 255;
    return p;
  }
  // Bilinear over the screen, or over its nearest enlargement by the whole `multiple` m.
  const int m = f.filter == engine::Filter::Sharp ? f.multiple : 1;
  const int bw = screen.w * m, bh = screen.h * m;
  const auto at = [&](int i, int j) {
    return screen.At(std::clamp(i, 0, bw - 1) / m, std::clamp(j, 0, bh - 1) / m);
  };
  const double su = u * m - 0.5, sv = v * m - 0.5;
  const int i = static_cast<int>(std::floor(su)), j = static_cast<int>(std::floor(sv));
  const double fu = su - i, fv = sv - j;
  const auto mix = [&](auto c) {
    const double top = at(i, j).*c * (1 - fu) + at(i + 1, j).*c * fu;
    const double bottom = at(i, j + 1).*c * (1 - fu) + at(i + 1, j + 1).*c * fu;
    return static_cast<std::uint8_t>(std::lround(top * (1 - fv) + bottom * fv));
  };
  return {mix(&engine::Rgba::r), mix(&engine::Rgba::g), mix(&engine::Rgba::b), 255};
}

// The whole w x h window as the model shows `screen`.
inline engine::Image Window(const engine::Image& screen, int w, int h) {
  const engine::Fit f = engine::FitScreen(w, h, screen.w, screen.h);
  engine::Image out = engine::NewImage(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) out.At(x, y) = Shown(screen, f, x, y);
  }
  return out;
}

// The pixels of `got` whose colour is more than `tolerance` per channel from `want`'s, with
// the first few named in `where`.
inline int Mismatches(const engine::Image& got, const engine::Image& want, int tolerance,
                      std::string* where = nullptr) {
  if (got.w != want.w || got.h != want.h) {
    if (where) *where = "sizes differ";
    return got.w * got.h + 1;
  }
  int n = 0;
  for (int y = 0; y < got.h; ++y) {
    for (int x = 0; x < got.w; ++x) {
      const engine::Rgba a = got.At(x, y), b = want.At(x, y);
      if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
          std::abs(a.b - b.b) <= tolerance) {
        continue;
      }
      if (where && n < 5) {
        *where += " (" + std::to_string(x) + "," + std::to_string(y) + ") got " +
                  std::to_string(a.r) + "," + std::to_string(a.g) + "," + std::to_string(a.b) +
                  " want " + std::to_string(b.r) + "," + std::to_string(b.g) + "," +
                  std::to_string(b.b);
      }
      ++n;
    }
  }
  return n;
}

}  // namespace filter_model
