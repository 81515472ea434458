// Drawing-test helpers: assets with the HUD face read from the system's font file and flat,
// opaque sprites made in code at the real pictures' sizes, so that every sprite's pixels can
// be told apart from each other and from the palette; and ways to find ink in an image.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "engine/pixels/image.h"
#include "engine/text/font.h"
#include "lib/assets.h"
#include "lib/config.h"

namespace pomalune::testing {

inline constexpr engine::Rgba BgArt{40, 90, 160, 255};
inline constexpr engine::Rgba ScooterInk{200, 30, 30, 255};
inline constexpr engine::Rgba RabbitInk[4] = {
    {250, 250, 250, 255}, {240, 200, 0, 255}, {0, 200, 240, 255}, {200, 0, 200, 255}};

inline engine::Image Flat(int w, int h, engine::Rgba c) {
  engine::Image img = engine::NewImage(w, h);
  engine::Fill(img, c);
  return img;
}

inline engine::Face HudFace() {
  std::ifstream in(POMALUNE_TEST_FONT, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto src = engine::ParseFont(bytes);
  EXPECT_TRUE(src.has_value());
  return src ? engine::Face(*src, 8) : engine::Face();
}

inline Assets FlatAssets() {
  Assets a;
  a.Bg = Flat(1184, 880, BgArt);
  a.Scooter = Flat(498, 1121, ScooterInk);
  const int sizes[4][2] = {{116, 110}, {147, 139}, {221, 151}, {186, 158}};
  for (int i = 0; i < 4; ++i) a.Rabbit[i] = Flat(sizes[i][0], sizes[i][1], RabbitInk[i]);
  a.HudFont = HudFace();
  return a;
}

using Pixels = std::set<std::pair<int, int>>;

// Every pixel of `img` that is exactly `c`.
inline Pixels PixelsOf(const engine::Image& img, engine::Rgba c) {
  Pixels out;
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      if (img.At(x, y) == c) out.insert({x, y});
    }
  }
  return out;
}

// The pixels of the columns x0 to x1 and rows y0 to y1, both inclusive.
inline Pixels Block(int x0, int y0, int x1, int y1) {
  Pixels out;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) out.insert({x, y});
  }
  return out;
}

struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
  friend bool operator==(const Box&, const Box&) = default;
};

inline Box BoundsOf(const Pixels& ps) {
  if (ps.empty()) return {};
  Box b{ps.begin()->first, ps.begin()->second, ps.begin()->first, ps.begin()->second};
  for (auto [x, y] : ps) {
    b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
  }
  return b;
}

inline std::ostream& operator<<(std::ostream& o, const Box& b) {
  return o << "columns " << b.x0 << ".." << b.x1 << ", rows " << b.y0 << ".." << b.y1;
}

// An LCD-sized image filled with the background colour.
inline engine::Image BlankLcd() {
  return Flat(LcdW, LcdH, ColorBg);
}

}  // namespace pomalune::testing
