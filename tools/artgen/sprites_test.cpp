// The scooter and rabbit sprites: sizes, colours, symmetry and how they fill their canvases.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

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

// The sprite as the LCD shows it at height h, standing on the bottom of a clear strip with its
// bottom centre on a whole pixel, as the game's lanes put it; only the columns it covers.
Image drawnAt(const Image& sprite, int h) {
  Image lcd(80, h);
  drawSprite(lcd, sprite, 40, h, h);
  int x0 = lcd.width, x1 = -1;
  for (int x = 0; x < lcd.width; ++x) {
    if (inkInColumn(lcd, x)) x0 = std::min(x0, x), x1 = std::max(x1, x);
  }
  Image out(x1 - x0 + 1, h);
  for (int y = 0; y < h; ++y) {
    for (int x = x0; x <= x1; ++x) out.at(x - x0, y) = lcd.at(x, y);
  }
  return out;
}

// The runs of inked pixels along row y, first and last column of each.
std::vector<std::pair<int, int>> inkRuns(const Image& img, int y) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < img.width; ++x) {
    if (img.at(x, y).a == 0) continue;
    if (!runs.empty() && runs.back().second == x - 1)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  return runs;
}

long inkCount(const Image& img) {
  return std::count_if(img.pixels.begin(), img.pixels.end(), [](Rgba p) { return p.a != 0; });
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

TEST(Scooter, ShowsHandsAndAStemApartFromTheBodyAtItsDrawnHeight) {
  auto scooter = makeScooter();
  ASSERT_TRUE(scooter) << scooter.error();
  const Image lcd = drawnAt(*scooter, 24);
  ASSERT_EQ(lcd.width, 10);
  const auto centred = [&](std::pair<int, int> run) {
    return run.first + run.second == lcd.width - 1;
  };
  // At the waist: a hand at each edge, with background between it and the bar across the body.
  bool hands = false;
  // Below it: a leg on each side and the stem in the middle, background between the stem and
  // each leg, down to the deck.
  int stemRows = 0;
  for (int y = 6; y < 22; ++y) {
    const auto runs = inkRuns(lcd, y);
    if (runs.size() != 3 || !centred(runs[1])) continue;
    const int bar = runs[1].second - runs[1].first + 1;
    if (runs[0].first == 0 && runs[2].second == lcd.width - 1 && bar >= 4) hands = true;
    if (y >= 12 && bar <= 2 && runs[0].first > 0 && runs[2].second < lcd.width - 1) ++stemRows;
  }
  EXPECT_TRUE(hands);
  EXPECT_GE(stemRows, 5);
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

// The hop does not pulse: every frame carries about the same ink at the largest height.
TEST(Rabbit, FramesCarryTheSameInkWithinATenthWhenDrawnLargest) {
  std::vector<long> ink;
  for (int f = 0; f < 4; ++f) {
    auto rabbit = makeRabbit(f);
    ASSERT_TRUE(rabbit) << rabbit.error();
    ink.push_back(inkCount(drawnAt(*rabbit, 28)));
  }
  const auto [least, most] = std::minmax_element(ink.begin(), ink.end());
  EXPECT_LE(*most, *least * 1.1) << ink[0] << " " << ink[1] << " " << ink[2] << " " << ink[3];
}

// Landing: the ears still up at the front, only the forepaws on the ground at the front, the hind
// feet not down yet.
TEST(Rabbit, TheLandingFrameTouchesDownWithItsForepawsOnly) {
  auto rabbit = makeRabbit(3);
  ASSERT_TRUE(rabbit) << rabbit.error();
  for (int h = 12; h <= 28; ++h) {
    SCOPED_TRACE("drawn " + std::to_string(h) + " tall");
    const Image lcd = drawnAt(*rabbit, h);
    const auto ground = inkRuns(lcd, h - 1), top = inkRuns(lcd, 0);
    ASSERT_FALSE(ground.empty());
    ASSERT_FALSE(top.empty());
    EXPECT_GT(ground.front().first * 2, lcd.width);
    EXPECT_GT(top.front().first * 2, lcd.width);
  }
}

}  // namespace
}  // namespace artgen
