// The scooter and rabbit sprites: sizes, colours, symmetry and how they fill their canvases.
#include <gtest/gtest.h>

#include "pictures.h"

namespace artgen {
namespace {

// Whether some column or row has ink (any alpha) in it.
bool inkInColumn(const Image& img, int x) {
  for (int y = 0; y < img.height; ++y) {
    if (img.at(x, y).a > 0) return true;
  }
  return false;
}

bool inkInRow(const Image& img, int y) {
  for (int x = 0; x < img.width; ++x) {
    if (img.at(x, y).a > 0) return true;
  }
  return false;
}

void expectTouchesAllEdges(const Image& img) {
  EXPECT_TRUE(inkInColumn(img, 0)) << "left";
  EXPECT_TRUE(inkInColumn(img, img.width - 1)) << "right";
  EXPECT_TRUE(inkInRow(img, 0)) << "top";
  EXPECT_TRUE(inkInRow(img, img.height - 1)) << "bottom";
}

// Whether an edge k * length / blocks for some k falls strictly inside pixel p.
bool blockEdgeInside(int p, int length, int blocks) {
  for (int k = 1; k < blocks; ++k) {
    long scaled = long(k) * length;
    if (scaled / blocks == p && scaled % blocks != 0) return true;
  }
  return false;
}

TEST(Scooter, IsBlackSymmetricAndFillsItsCanvas) {
  auto scooter = makeScooter();
  ASSERT_TRUE(scooter) << scooter.error();
  const Image& img = *scooter;
  ASSERT_EQ(img.width, kScooterSize.width);
  ASSERT_EQ(img.height, kScooterSize.height);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const Rgba p = img.at(x, y);
      ASSERT_TRUE(p.r == 0 && p.g == 0 && p.b == 0) << x << "," << y;
      ASSERT_EQ(p, img.at(img.width - 1 - x, y)) << x << "," << y;
    }
  }
  expectTouchesAllEdges(img);
  // The jacket is an outline: the LCD shows through the middle of the back.
  EXPECT_EQ(img.at(img.width / 2, 400).a, 0);
}

TEST(Scooter, IsPartlyTransparentOnlyWhereBlockEdgesCrossPixels) {
  auto scooter = makeScooter();
  ASSERT_TRUE(scooter) << scooter.error();
  const Image& img = *scooter;
  int partial = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      uint8_t a = img.at(x, y).a;
      if (a == 0 || a == 255) continue;
      ++partial;
      ASSERT_TRUE(blockEdgeInside(x, img.width, 23) || blockEdgeInside(y, img.height, 54))
          << x << "," << y;
    }
  }
  EXPECT_GT(partial, 0);
}

TEST(Rabbit, FramesAreTwoValuedSilhouettesFacingRight) {
  const Rgba ink{26, 28, 44, 255}, clear{0, 0, 0, 0};
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    auto rabbit = makeRabbit(f);
    ASSERT_TRUE(rabbit) << rabbit.error();
    const Image& img = *rabbit;
    ASSERT_EQ(img.width, kRabbitSizes[f].width);
    ASSERT_EQ(img.height, kRabbitSizes[f].height);
    for (const Rgba& p : img.pixels) ASSERT_TRUE(p == ink || p == clear);
    expectTouchesAllEdges(img);
    // The ears make the top of the silhouette, and they stand at the right.
    long sum = 0, count = 0;
    for (int y = 0; y < img.height / 8; ++y) {
      for (int x = 0; x < img.width; ++x) {
        if (img.at(x, y).a) sum += x, ++count;
      }
    }
    ASSERT_GT(count, 0);
    EXPECT_GT(sum / count, img.width / 2);
  }
}

}  // namespace
}  // namespace artgen
