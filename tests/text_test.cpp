// Text: the baseline, whole-pixel placement of fractional starts, coverage blending, the
// glyph cache, unsafe bytes, and the HUD's texts with their widths and columns.
#include "engine/text/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "lib/config.h"
#include "lib/draw.h"
#include "lib/scene.h"
#include "tests/draw_fixture.h"

namespace {

using namespace pomalune;
using namespace pomalune::testing;
using engine::Image;
using engine::Rgba;

class Text : public ::testing::Test {
 protected:
  engine::Face face = HudFace();

  double Width(std::string_view s) const { return engine::Measure(s, face, 0).width; }
  // The sum of the face's own advances.
  double Advances(std::string_view s) const {
    double w = 0;
    for (char c : s) w += face.Advance(static_cast<unsigned char>(c));
    return w;
  }
  Image Drawn(std::string_view s, double x, double y) const {
    Image img = BlankLcd();
    drawText(img, s, x, y, face, ColorFg);
    return img;
  }
  // The rows holding any ink.
  static std::pair<int, int> InkRows(const Image& img) {
    int top = img.h, bottom = -1;
    for (int y = 0; y < img.h; ++y) {
      for (int x = 0; x < img.w; ++x) {
        if (img.At(x, y) != ColorBg) top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    return {top, bottom};
  }
};

TEST_F(Text, TheGamesTextsMeasureTheSumOfTheirAdvances) {
  struct Case {
    const char* text;
    double width;  // 0: the face's own advances differ from the reference face's ("I")
  };
  const Case cases[] = {
      {"SCORE", 28.46875},
      {"000", 13.359375},
      {"1234", 17.8125},
      {"X", 5.34375},
      {"MISS", 0},
      {"PRESS SPACE TO START", 99.203125},
      {"ARROWS MOVE   SPACE START", 125.40625},
      {"GAME OVER", 48.921875},
      {"SCORE  000", 46.265625},
      {"SCORE  1234", 50.71875},
      {"SPACE = RETRY", 63.84375},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Width(c.text), Advances(c.text)) << c.text;
    if (c.width != 0) {
      EXPECT_EQ(Width(c.text), c.width) << c.text;
    }
  }
  EXPECT_EQ(Width("MISS"), 19.578125);  // this face's "I" is 569 units wide
}

TEST_F(Text, CapitalsSitOnTheBaselineSevenPixelsBelowTheTop) {
  // Flat-topped capitals ink from 1.22 to 7 pixels below the top of the line box.
  for (const double y : {2.0, 54.0, 76.0}) {
    const Image img = Drawn("EXTEM", 10, y);
    EXPECT_EQ(InkRows(img), (std::pair<int, int>{static_cast<int>(y) + 1, static_cast<int>(y) + 6}))
        << y;
  }
}

TEST_F(Text, AFractionalStartMovesTheWholeTextToTheNearestColumn) {
  struct Case {
    double x;
    int column;
  };
  // A half goes up; the text itself is never re-rasterised for the fraction.
  const Case cases[] = {{189.015625, 189}, {95.5390625, 96}, {95.4999, 95},
                        {70.3984375, 70},  {-0.5, 0},        {4, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(Drawn("GAME OVER", c.x, 54).pixels, Drawn("GAME OVER", c.column, 54).pixels) << c.x;
  }
  EXPECT_NE(Drawn("GAME OVER", 95, 54).pixels, Drawn("GAME OVER", 96, 54).pixels);
}

TEST_F(Text, CentredAndRightAlignedTextsStartFromTheirMeasuredWidth) {
  const double w = Width("GAME OVER");
  Image centred = BlankLcd(), right = BlankLcd();
  drawTextCentered(centred, "GAME OVER", 120, 54, face, ColorFg);
  drawTextRight(right, "GAME OVER", 210, 54, face, ColorFg);
  EXPECT_EQ(centred.pixels, Drawn("GAME OVER", std::floor(120 - w * 0.5 + 0.5), 54).pixels);
  EXPECT_EQ(right.pixels, Drawn("GAME OVER", std::floor(210 - w + 0.5), 54).pixels);
}

TEST_F(Text, BlendsTheColourByCoverage) {
  // Large enough for stems that cover whole pixels.
  const engine::Face big(face.Source(), 32);
  Image img = BlankLcd();
  drawText(img, "SCORE", 4, 2, big, ColorFg);
  int solid = 0, partial = 0;
  for (const Rgba p : img.pixels) {
    if (p == ColorFg) ++solid;
    if (p == ColorFg || p == ColorBg) continue;
    ++partial;
    // Anti-aliased edges lie between the ink and the background, channel by channel.
    EXPECT_TRUE(p.r >= ColorFg.r && p.r <= ColorBg.r && p.g >= ColorFg.g && p.g <= ColorBg.g &&
                p.b >= ColorFg.b && p.b <= ColorBg.b && p.a == 255);
  }
  EXPECT_GT(solid, 20);
  EXPECT_GT(partial, 20);

  // A translucent colour: new = c * cov + old * (1 - alpha * cov), premultiplied.
  Image over = Flat(LcdW, LcdH, {0, 0, 0, 255});
  engine::DrawText(over, "E", big, 10, 2, {255, 255, 255, 102});
  EXPECT_FALSE(PixelsOf(over, {102, 102, 102, 255}).empty());
  for (const Rgba p : over.pixels) EXPECT_LE(p.r, 102);
}

TEST_F(Text, DrawingTheSameTextsAgainRasterisesNothingNew) {
  Image img = BlankLcd();
  drawHud(img, face, 123, 3);
  const std::size_t cached = engine::CachedGlyphs(face);
  EXPECT_GT(cached, 0u);
  for (int frame = 0; frame < 3; ++frame) drawHud(img, face, 123, 3);
  EXPECT_EQ(engine::CachedGlyphs(face), cached);
  // Another face has a cache of its own.
  EXPECT_EQ(engine::CachedGlyphs(HudFace()), 0u);
}

TEST_F(Text, LinesBreakAtNewlinesAndEveryByteIsSafe) {
  Image two = BlankLcd();
  engine::DrawText(two, "SCORE\nX", face, 10, 20, ColorFg, 12);
  Image apart = Drawn("SCORE", 10, 20);
  drawText(apart, "X", 10, 32, face, ColorFg);
  EXPECT_EQ(two.pixels, apart.pixels);

  // A character the face lacks draws its missing-glyph box and advances.
  EXPECT_NE(InkRows(Drawn("\xEE\x80\x80", 10, 10)).second, -1);

  std::mt19937 bytes(5);
  Image img = BlankLcd();
  for (int i = 0; i < 200; ++i) {
    std::string s(static_cast<std::size_t>(bytes() % 40), '\0');
    for (char& c : s) c = static_cast<char>(bytes());
    drawText(img, s, static_cast<double>(bytes() % 300) - 30, bytes() % 160 - 20.0, face, ColorFg);
  }
  constexpr double inf = std::numeric_limits<double>::infinity();
  for (const double v : {std::nan(""), inf, -inf, 1e300, -1e300}) {
    drawText(img, "SCORE", v, 2, face, ColorFg);
    drawText(img, "SCORE", 2, v, face, ColorFg);
    drawTextCentered(img, "SCORE", v, 2, face, ColorFg);
  }
  drawText(img, "SCORE", 2, 2, engine::Face(), ColorFg);  // a face never loaded draws nothing
}

TEST_F(Text, TheHudShowsTheScoreInThreeDigitsOrMoreAndAMarkPerMiss) {
  struct Case {
    std::int64_t score, miss;
    const char* digits;
    std::vector<double> marks;
  };
  const Case cases[] = {
      {0, 0, "000", {}},
      {7, 1, "007", {212}},
      {1234, 3, "1234", {212, 220, 228}},
      {5, 4, "005", {212, 220, 228, 236}},  // the fourth mark is cut off by the right edge
  };
  // "MISS" ends at 210: this face puts its start at column 190.
  const int missColumn = static_cast<int>(std::floor(210 - Width("MISS") + 0.5));
  EXPECT_EQ(missColumn, 190);
  for (const Case& c : cases) {
    Image hud = BlankLcd();
    drawHud(hud, face, c.score, c.miss);
    Image want = Drawn("SCORE", 4, 2);
    drawText(want, c.digits, 40, 2, face, ColorFg);
    drawText(want, "MISS", missColumn, 2, face, ColorFg);
    for (const double x : c.marks) drawText(want, "X", x, 2, face, ColorFg);
    EXPECT_EQ(hud.pixels, want.pixels) << c.score << " " << c.miss;
    // Rows 3 to 8, and the faint overshoot of the round letters and digits below.
    EXPECT_EQ(InkRows(hud), (std::pair<int, int>{3, 9}));
  }
  // A mark past the edge draws nothing and fails in no way.
  Image many = BlankLcd(), four = BlankLcd();
  drawHud(many, face, 5, std::numeric_limits<std::int64_t>::max());
  drawHud(four, face, 5, 4);
  EXPECT_EQ(many.pixels, four.pixels);
}

}  // namespace
