// The device artwork: size, opacity, and the colours at the places the game relies on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pictures.h"

namespace artgen {
namespace {

struct Sample {
  const char* what;
  int x, y;
  Rgba colour;
  int tolerance;  // largest difference allowed per channel
};

TEST(Background, IsOpaqueWithTheLcdWindowUnderTheWholeLcd) {
  const Image img = makeBackground();
  ASSERT_EQ(img.width, kBackgroundSize.width);
  ASSERT_EQ(img.height, kBackgroundSize.height);
  for (const Rgba& p : img.pixels) ASSERT_EQ(p.a, 255);
  // The enlarged LCD covers columns 331 to 867 and rows 250 to 554; up to column 857 it lies on the
  // window, past that on the bezel.
  for (int y = 251; y <= 554; ++y) {
    for (int x = 331; x <= 857; ++x)
      ASSERT_EQ(img.at(x, y), (Rgba{79, 80, 75, 255})) << x << "," << y;
  }
}

TEST(Background, HasTheDevicesColoursWhereTheyBelong) {
  const Sample samples[] = {
      {"page outside the rounded corner", 0, 0, {244, 242, 236, 255}, 0},
      {"rim, left", 15, 440, {118, 13, 18, 255}, 0},
      {"rim, top", 600, 18, {118, 13, 18, 255}, 0},
      {"rim, right", 1170, 440, {80, 3, 8, 255}, 0},
      {"rim, bottom", 600, 862, {80, 3, 8, 255}, 0},
      {"face, left", 150, 300, {210, 194, 159, 255}, 0},
      {"face, right", 1000, 300, {210, 194, 159, 255}, 0},
      {"panel", 600, 680, {210, 194, 159, 255}, 0},
      {"bezel, left", 318, 400, {14, 13, 16, 255}, 0},
      {"bezel, right beside the LCD", 869, 400, {14, 13, 16, 255}, 0},
      {"window above the LCD", 600, 220, {79, 80, 75, 255}, 0},
      {"window below the LCD", 600, 580, {79, 80, 75, 255}, 0},
      {"screen surround", 300, 300, {150, 20, 25, 255}, 30},
      {"round button", 1036, 690, {188, 30, 33, 255}, 40},
      {"start button", 106, 740, {66, 44, 32, 255}, 25},
  };
  const Image img = makeBackground();
  for (const Sample& s : samples) {
    const Rgba p = img.at(s.x, s.y);
    EXPECT_LE(std::abs(p.r - s.colour.r), s.tolerance) << s.what;
    EXPECT_LE(std::abs(p.g - s.colour.g), s.tolerance) << s.what;
    EXPECT_LE(std::abs(p.b - s.colour.b), s.tolerance) << s.what;
  }
}

TEST(Background, PrintsTheTitleAcrossItsBox) {
  const Image img = makeBackground();
  const Rgba title{63, 48, 30, 255};
  int left = img.width, right = -1, top = img.height, bottom = -1;
  for (int y = 100; y < 168; ++y) {
    for (int x = 260; x < 920; ++x) {
      // Mostly title ink: anti-aliased edge pixels count when the ink covers most of them.
      const Rgba p = img.at(x, y);
      if (std::abs(p.r - title.r) > 40 || std::abs(p.g - title.g) > 40) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, 299);
  EXPECT_EQ(right, 883);
  EXPECT_EQ(top, 115);
  EXPECT_EQ(bottom, 158);
}

}  // namespace
}  // namespace artgen
