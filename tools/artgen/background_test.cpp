// The device artwork: size, opacity, the screen opening around the LCD, and the colours at the
// places the game relies on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "pictures.h"

namespace artgen {
namespace {

constexpr Rgba kGlass{79, 80, 75, 255};

// Drawn once: painting the whole device takes a while.
const Image& background() {
  static const Image img = makeBackground();
  return img;
}

bool dark(Rgba p) {
  return p.r < 40 && p.g < 40 && p.b < 40;
}

struct Sample {
  const char* what;
  int x, y;
  Rgba colour;
  int tolerance;  // largest difference allowed per channel
};

TEST(Background, IsOpaqueWithTheGlassUnderTheWholeLcd) {
  const Image& img = background();
  ASSERT_EQ(img.width, kBackgroundSize.width);
  ASSERT_EQ(img.height, kBackgroundSize.height);
  for (const Rgba& p : img.pixels) ASSERT_EQ(p.a, 255);
  // The enlarged LCD covers columns 331 to 867 and rows 250 to 554.
  for (int y = 250; y <= 554; ++y) {
    for (int x = 331; x <= 867; ++x) ASSERT_EQ(img.at(x, y), kGlass) << x << "," << y;
  }
}

// Steps from (x, y) by (dx, dy) over the glass and returns the first pixel past it; the bezel
// beyond must be dark for a good stretch.
struct Edge {
  int glassEnd;  // the x or y of the first pixel that is not glass
  bool bezelDark;
};

Edge walkOut(const Image& img, int x, int y, int dx, int dy) {
  while (img.contains(x, y) && img.at(x, y) == kGlass) x += dx, y += dy;
  Edge e{dx != 0 ? x : y, true};
  for (int i = 0; i < 12; ++i, x += dx, y += dy) e.bezelDark = e.bezelDark && dark(img.at(x, y));
  return e;
}

TEST(Background, CentresTheScreenOpeningOnTheLcdWithAnEvenMarginAndABezelAllRound) {
  const Image& img = background();
  const Edge left = walkOut(img, 331, 400, -1, 0), right = walkOut(img, 867, 400, 1, 0);
  const Edge top = walkOut(img, 600, 250, 0, -1), bottom = walkOut(img, 600, 554, 0, 1);
  // The glass edges are pixel boundaries; the LCD's are at 331, 868, 250.35 and 554.65.
  const double marginLeft = 331 - (left.glassEnd + 1), marginRight = right.glassEnd - 868;
  const double marginTop = 250.35 - (top.glassEnd + 1), marginBottom = bottom.glassEnd - 554.65;
  EXPECT_NEAR(marginLeft, marginRight, 1.0);
  EXPECT_NEAR(marginTop, marginBottom, 1.5);
  for (double m : {marginLeft, marginRight, marginTop, marginBottom}) {
    EXPECT_GE(m, 2);  // the glass shows round the LCD, narrowly
    EXPECT_LE(m, 16);
  }
  for (const Edge& e : {left, right, top, bottom}) EXPECT_TRUE(e.bezelDark) << e.glassEnd;
  // Outside the rounded casing the picture vanishes into the black around it.
  for (int x : {0, img.width - 1}) {
    for (int y : {0, img.height - 1}) EXPECT_TRUE(dark(img.at(x, y))) << x << "," << y;
  }
}

TEST(Background, HasTheDevicesColoursWhereTheyBelong) {
  const Sample samples[] = {
      {"rim, left", 15, 440, {118, 13, 18, 255}, 0},
      {"rim, top", 600, 18, {118, 13, 18, 255}, 0},
      {"rim, right", 1170, 440, {80, 3, 8, 255}, 0},
      {"rim, bottom", 600, 862, {80, 3, 8, 255}, 0},
      {"face, left", 150, 300, {210, 194, 159, 255}, 0},
      {"face, right", 1000, 300, {210, 194, 159, 255}, 0},
      {"panel", 600, 630, {210, 194, 159, 255}, 0},
      {"bezel, left", 315, 400, {14, 13, 16, 255}, 0},
      {"bezel, right", 884, 400, {14, 13, 16, 255}, 0},
      {"screen surround", 295, 400, {150, 20, 25, 255}, 30},
      {"round button", 1044, 722, {188, 30, 33, 255}, 40},
      {"start button", 88, 740, {66, 44, 32, 255}, 25},
  };
  const Image& img = background();
  for (const Sample& s : samples) {
    const Rgba p = img.at(s.x, s.y);
    EXPECT_LE(std::abs(p.r - s.colour.r), s.tolerance) << s.what;
    EXPECT_LE(std::abs(p.g - s.colour.g), s.tolerance) << s.what;
    EXPECT_LE(std::abs(p.b - s.colour.b), s.tolerance) << s.what;
  }
}

// The columns and rows in which a colour close to c (mostly covering the pixel) shows.
struct Ink {
  std::vector<int> columns;
  int top = 1 << 20, bottom = -1;
};

Ink inkOf(const Image& img, Rgba c, int x0, int y0, int x1, int y1) {
  Ink ink;
  for (int x = x0; x <= x1; ++x) {
    bool any = false;
    for (int y = y0; y <= y1; ++y) {
      const Rgba p = img.at(x, y);
      if (std::abs(p.r - c.r) > 40 || std::abs(p.g - c.g) > 40) continue;
      any = true;
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
    }
    if (any) ink.columns.push_back(x);
  }
  return ink;
}

TEST(Background, PrintsTheTitleAcrossItsBoxAboveTheScreen) {
  const Ink title = inkOf(background(), {63, 48, 30, 255}, 260, 90, 940, 200);
  ASSERT_FALSE(title.columns.empty());
  EXPECT_EQ(title.columns.front(), 307);
  EXPECT_EQ(title.columns.back(), 891);
  EXPECT_EQ(title.top, 139);
  EXPECT_EQ(title.bottom, 182);
}

TEST(Background, LabelsTheButtonsWithTwoWordsSetWellApart) {
  const Ink labels = inkOf(background(), {63, 48, 30, 255}, 40, 620, 255, 662);
  ASSERT_FALSE(labels.columns.empty());
  EXPECT_GE(labels.top, 636);
  EXPECT_LE(labels.bottom, 652);
  // The widest gap between inked columns separates the words; the others are letter spacing.
  int widest = 0, next = 0;
  for (size_t i = 1; i < labels.columns.size(); ++i) {
    int gap = labels.columns[i] - labels.columns[i - 1] - 1;
    if (gap > widest)
      next = widest, widest = gap;
    else
      next = std::max(next, gap);
  }
  EXPECT_GE(widest, 24);
  EXPECT_GE(widest, 4 * next);
}

}  // namespace
}  // namespace artgen
