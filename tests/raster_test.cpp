// The drawing primitives: which pixels each shape and each scaled image covers, the source
// pixel an image pixel takes, blending, clipping, and floats that no index can survive.
#include "engine/pixels/raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lib/config.h"
#include "lib/draw.h"
#include "tests/draw_fixture.h"

namespace {

using namespace pomalune;
using namespace pomalune::testing;
using engine::Image;
using engine::Rgba;

constexpr Rgba Ink{255, 0, 0, 255};

// Every pixel (up to 4096 x 4096) a different colour, so that a drawn pixel tells which source
// pixel it took.
Image Numbered(int w, int h) {
  Image img = engine::NewImage(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      img.At(x, y) = {static_cast<std::uint8_t>(x),
                      static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 4)),
                      static_cast<std::uint8_t>(y), 255};
    }
  }
  return img;
}

std::pair<int, int> SourceOf(Rgba p) {
  return {p.r | ((p.g & 15) << 8), p.b | ((p.g >> 4) << 8)};
}

TEST(LcdPlacement, LiesAt331By250Point35AndMeasures537By304Point3) {
  EXPECT_NEAR(LcdDrawY, 250.35, 1e-12);
  EXPECT_EQ(LcdDrawX + LcdW * LcdScale, 868);
  EXPECT_NEAR(LcdDrawY + LcdH * LcdScale, 554.65, 1e-12);
}

TEST(LcdPlacement, EnlargesEachLcdPixelIntoAnUnsmoothedBlock) {
  const Image lcd = Numbered(LcdW, LcdH);
  Image screen = engine::NewImage(ScreenW, ScreenH);
  engine::DrawImage(screen, lcd, {LcdScale, LcdDrawX, LcdDrawY});

  Pixels covered, origin;
  for (int y = 0; y < ScreenH; ++y) {
    for (int x = 0; x < ScreenW; ++x) {
      const Rgba p = screen.At(x, y);
      if (p.a == 0) continue;
      covered.insert({x, y});
      const auto [u, v] = SourceOf(p);
      // The LCD pixel under the logical pixel's centre.
      ASSERT_EQ(u, static_cast<int>(std::floor((x + 0.5 - LcdDrawX) / LcdScale))) << x;
      ASSERT_EQ(v, static_cast<int>(std::floor((y + 0.5 - LcdDrawY) / LcdScale))) << y;
      if (u == 0 && v == 0) origin.insert({x, y});
    }
  }
  EXPECT_EQ(BoundsOf(covered), (Box{331, 250, 867, 554}));
  EXPECT_EQ(covered.size(), 537u * 305u);
  EXPECT_EQ(origin, Block(331, 250, 332, 252));
}

TEST(BlitH, ScalesToTheHeightAndAnchorsTheBottomCentre) {
  struct Case {
    int w, h;
    float cx, cy, targetH;
    Box drawn;
  };
  const Case cases[] = {
      // 28 tall and 32.96 wide: x from 83.52 to 116.48, y from 32 to 60.
      {186, 158, 100, 60, 28, {84, 32, 115, 59}},
      // The scooter: 24 tall and 10.66 wide about x 120, rows 100 to 123.
      {498, 1121, 120, 124, 24, {115, 100, 124, 123}},
      // The smallest rabbit at the far end: 6 tall about the vanishing point.
      {116, 110, 120, 31, 6, {117, 25, 122, 30}},
  };
  for (const Case& c : cases) {
    const Image img = Numbered(c.w, c.h);
    Image dst = engine::NewImage(LcdW, LcdH);
    blitH(dst, img, c.cx, c.cy, c.targetH);
    const double s = static_cast<double>(c.targetH) / c.h;
    const double tx = c.cx - c.w * s * 0.5, ty = c.cy - c.h * s;
    Pixels drawn;
    for (int y = 0; y < dst.h; ++y) {
      for (int x = 0; x < dst.w; ++x) {
        if (dst.At(x, y).a == 0) continue;
        drawn.insert({x, y});
        // Nearest sampling: one source pixel, never a mix.
        const auto [u, v] = SourceOf(dst.At(x, y));
        ASSERT_EQ(u, std::min(c.w - 1, static_cast<int>(std::floor((x + 0.5 - tx) / s))));
        ASSERT_EQ(v, std::min(c.h - 1, static_cast<int>(std::floor((y + 0.5 - ty) / s))));
      }
    }
    EXPECT_EQ(drawn, Block(c.drawn.x0, c.drawn.y0, c.drawn.x1, c.drawn.y1)) << c.w << "x" << c.h;
  }
}

TEST(DrawImage, BlendsSourceOverAndLeavesTransparentPixelsAlone) {
  Image src = engine::NewImage(3, 1);
  src.At(0, 0) = {0, 0, 0, 0};
  src.At(1, 0) = engine::Premultiply({255, 255, 255, 128});
  src.At(2, 0) = {10, 20, 30, 255};
  Image dst = Flat(3, 1, {0, 0, 200, 255});
  engine::DrawImage(dst, src, {});
  EXPECT_EQ(dst.At(0, 0), (Rgba{0, 0, 200, 255}));
  EXPECT_EQ(dst.At(1, 0), (Rgba{128, 128, 128 + 100, 255}));
  EXPECT_EQ(dst.At(2, 0), (Rgba{10, 20, 30, 255}));
}

TEST(DrawImage, ClipsAtEveryEdgeAndMovesFractionalEdgesToWholePixels) {
  struct Case {
    double scale, tx, ty;
    Box drawn;
  };
  const Case cases[] = {
      {1, -2, -3, {0, 0, 7, 6}},        // hangs off the top-left
      {1, 5, 6, {5, 6, 9, 9}},          // off the bottom-right
      {2, 0.5, 0.49, {1, 0, 9, 9}},     // a half goes up: 0.5 starts at column 1
      {1, 84.5 - 80, 0, {5, 0, 9, 9}},  // an edge at 4.5 starts at column 5
  };
  for (const Case& c : cases) {
    Image dst = engine::NewImage(10, 10);
    engine::DrawImage(dst, Numbered(10, 10), {c.scale, c.tx, c.ty});
    Pixels drawn;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        if (dst.At(x, y).a != 0) drawn.insert({x, y});
      }
    }
    EXPECT_EQ(BoundsOf(drawn), c.drawn) << c.scale << " " << c.tx << " " << c.ty;
  }
}

TEST(Shapes, RectanglesAndPixelsCoverTheCellsBetweenTheirRoundedEdges) {
  struct Case {
    const char* what;
    float x, y, w, h;
    Box filled;
  };
  const Case cases[] = {
      {"the game-over box", 60, 50, 120, 36, {60, 50, 179, 85}},
      {"a left edge at 84.5", 84.5f, 10, 2, 1, {85, 10, 86, 10}},
      {"the LCD's top and bottom edges", 10, 250.35f, 1, 304.3f, {10, 250, 10, 554}},
      {"just under a half stays", 3.49f, 7.51f, 2, 2, {3, 8, 4, 9}},
      {"hanging off the top-left", -5, -5, 7, 8, {0, 0, 1, 2}},
      {"hanging off the bottom-right", 598, 894, 10, 10, {598, 894, 599, 895}},
  };
  for (const Case& c : cases) {
    Image dst = engine::NewImage(600, 896);
    rectFill(dst, c.x, c.y, c.w, c.h, Ink);
    EXPECT_EQ(PixelsOf(dst, Ink), Block(c.filled.x0, c.filled.y0, c.filled.x1, c.filled.y1))
        << c.what;
  }
}

TEST(Shapes, PxLightsExactlyThePixelNearestItsCorner) {
  struct Case {
    float x, y;
    int px, py;
  };
  const Case cases[] = {{84.714f, 43.429f, 85, 43},
                        {13.286f, 120.571f, 13, 121},
                        {3.5f, 7.5f, 4, 8},
                        {3.4999f, 0, 3, 0},
                        {0, 0, 0, 0},
                        {-0.49f, 135.49f, 0, 135}};
  for (const Case& c : cases) {
    Image dst = BlankLcd();
    px(dst, c.x, c.y, Ink);
    EXPECT_EQ(PixelsOf(dst, Ink), (Pixels{{c.px, c.py}})) << c.x << ", " << c.y;
  }
  Image dst = BlankLcd();
  px(dst, -0.51f, 3, Ink);
  px(dst, 239.5f, 3, Ink);
  EXPECT_TRUE(PixelsOf(dst, Ink).empty());
}

TEST(Shapes, RectStrokeIsTheRingAroundTheFillOneBeyondItRightAndBelow) {
  Image dst = BlankLcd();
  rectStroke(dst, 60, 50, 120, 36, Ink);
  Pixels ring;
  for (int y = 50; y <= 86; ++y) ring.insert({{60, y}, {180, y}});
  for (int x = 60; x <= 180; ++x) ring.insert({{x, 50}, {x, 86}});
  EXPECT_EQ(PixelsOf(dst, Ink), ring);

  // The game-over box: the fill, then the ring over it.
  Image box = Flat(LcdW, LcdH, Ink);
  rectFill(box, 60, 50, 120, 36, ColorBg);
  rectStroke(box, 60, 50, 120, 36, ColorFg);
  EXPECT_EQ(PixelsOf(box, ColorFg), ring);
  EXPECT_EQ(PixelsOf(box, ColorBg), Block(61, 51, 179, 85));

  // Too thin for a hole: one block half a pixel beyond the rectangle all round.
  Image thin = BlankLcd();
  rectStroke(thin, 10, 10, 1, 5, Ink);
  EXPECT_EQ(PixelsOf(thin, Ink), Block(10, 10, 11, 15));
}

TEST(Shapes, RectStrokeBandsDoNotOverlapSoATranslucentRingBlendsOnce) {
  Image dst = Flat(40, 40, {0, 0, 0, 255});
  engine::StrokeRect(dst, 5, 5, 20, 10, 1, {255, 255, 255, 128});
  const Pixels once = PixelsOf(dst, {128, 128, 128, 255});
  EXPECT_EQ(once.size(), 2u * 21 + 2u * 9);
}

TEST(Shapes, LinesLightThePixelsWhoseCentresLieInTheirRectangle) {
  struct Case {
    const char* what;
    float x1, y1, x2, y2;
    Pixels lit;
  };
  Pixels diagonal;
  for (int i = 0; i < 10; ++i) diagonal.insert({i, i});
  const Case cases[] = {
      // Along a pixel edge a line lights what a 1-wide rectangle would.
      {"horizontal", 2, 5, 8, 5, Block(2, 5, 7, 5)},
      {"horizontal, drawn backwards", 8, 5, 2, 5, Block(2, 5, 7, 5)},
      {"vertical", 5, 2, 5, 8, Block(5, 2, 5, 7)},
      {"through pixel centres", 2, 5.5f, 8, 5.5f, Block(2, 5, 7, 5)},
      // Flat ends at the end points, and 1 wide across: one pixel per step.
      {"diagonal", 0, 0, 10, 10, diagonal},
      {"a point", 3, 3, 3, 3, {}},
  };
  for (const Case& c : cases) {
    Image dst = BlankLcd();
    line(dst, c.x1, c.y1, c.x2, c.y2, Ink);
    EXPECT_EQ(PixelsOf(dst, Ink), c.lit) << c.what;
  }
}

TEST(Shapes, DiscsLightThePixelsWhoseCentresLieInside) {
  Image dst = BlankLcd();
  circFill(dst, 20, 20, 2, Ink);
  // Centres within 2 of (20, 20): the 4 x 4 block less its corners.
  Pixels disc = Block(18, 18, 21, 21);
  for (auto corner : {std::pair{18, 18}, {21, 18}, {18, 21}, {21, 21}}) disc.erase(corner);
  EXPECT_EQ(PixelsOf(dst, Ink), disc);

  Image edge = BlankLcd();
  circFill(edge, 0, 135, 5, Ink);  // clipped to the quarter inside
  EXPECT_EQ(BoundsOf(PixelsOf(edge, Ink)), (Box{0, 130, 4, 135}));
}

TEST(Shapes, NoFloatReachesOutsideTheImage) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  const float nan = std::nanf("");
  const float nasty[] = {nan,
                         inf,
                         -inf,
                         1e30f,
                         -1e30f,
                         std::numeric_limits<float>::max(),
                         -std::numeric_limits<float>::max(),
                         1e-40f,
                         -0.5f,
                         5,
                         239.5f};
  Image dst = BlankLcd();
  for (float a : nasty) {
    for (float b : nasty) {
      px(dst, a, b, Ink);
      rectFill(dst, a, 5, b, 5, Ink);
      rectFill(dst, 5, a, 5, b, Ink);
      rectStroke(dst, a, b, a, b, Ink);
      line(dst, a, b, 5, 5, Ink);
      line(dst, 5, a, b, 100, Ink);
      circFill(dst, a, 5, b, Ink);
      circFill(dst, 5, a, b, Ink);
      blitH(dst, Flat(3, 2, Ink), a, 5, b);
      engine::DrawImage(dst, Flat(3, 2, Ink), {a, b, 3});
      engine::DrawImage(dst, Flat(3, 2, Ink), {3, a, b});
    }
  }
  // Nothing made of NaN draws.
  Image clean = BlankLcd();
  rectFill(clean, nan, 5, 5, 5, Ink);
  line(clean, 5, 5, nan, 5, Ink);
  circFill(clean, 5, 5, nan, Ink);
  blitH(clean, Flat(3, 2, Ink), 5, 5, nan);
  EXPECT_TRUE(PixelsOf(clean, Ink).empty());
  // Nor does an empty image, at any height.
  blitH(clean, engine::NewImage(0, 0), 5, 5, 24);
  EXPECT_TRUE(PixelsOf(clean, Ink).empty());
}

}  // namespace
