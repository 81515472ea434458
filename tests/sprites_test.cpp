// The rabbit's path, size and animation frame along the road, and the scooter with its blink.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/config.h"
#include "lib/rabbit.h"
#include "lib/scene.h"
#include "tests/draw_fixture.h"

namespace {

using namespace pomalune;
using namespace pomalune::testing;
using engine::Image;

// Checks path and drawing against one table in two passes: Position() gives the exact point, then
// Draw() is read back from the pixels, where the ink colour tells which animation frame was used.
TEST(RabbitSprite, FollowsTheSampleTable) {
  struct Case {
    double t;
    double x[5];
    double y, h;
    int frame;
    double bottom;
  };
  // The columns depend on each other, so change a row as a whole: x is 120 + (lane - 2) * 40 * T²,
  // h is 6 + 22 * T, bottom is y + h / 2, and the frame is floor(16 * T) mod 4. At T 0.5, lane 0
  // gives 120 - 80 * 0.25 = 100, h 17, bottom 66.372 + 8.5 = 74.872, and frame 8 mod 4 = 0.
  const Case cases[] = {
      {0, {120, 120, 120, 120, 120}, 28, 6, 0, 31},
      {0.0625, {119.688, 119.844, 120, 120.156, 120.312}, 31.398, 7.375, 1, 35.086},
      {0.15, {118.2, 119.1, 120, 120.9, 121.8}, 38.056, 9.3, 2, 42.706},
      {0.2, {116.8, 118.4, 120, 121.6, 123.2}, 43.462, 10.4, 3, 48.662},
      {0.25, {115, 117.5, 120, 122.5, 125}, 47.448, 11.5, 0, 53.198},
      {0.5, {100, 110, 120, 130, 140}, 66.372, 17, 0, 74.872},
      {0.75, {75, 97.5, 120, 142.5, 165}, 85.102, 22.5, 0, 96.352},
      {0.99, {41.592, 80.796, 120, 159.204, 198.408}, 103.447, 27.78, 3, 117.337},
      {1, {40, 80, 120, 160, 200}, 104.056, 28, 0, 118.056},
  };
  const Assets assets = FlatAssets();
  for (const Case& c : cases) {
    for (std::int64_t lane = 0; lane < 5; ++lane) {
      SCOPED_TRACE(::testing::Message() << "T " << c.t << ", lane " << lane);
      const Rabbit r{lane, c.t, 0};
      const Point p = r.Position();
      EXPECT_NEAR(p.x, c.x[lane], 0.0006);  // the table rounds to three decimals
      EXPECT_NEAR(p.y, c.y, 0.0006);

      Image lcd = BlankLcd();
      r.Draw(lcd, assets.Rabbit);
      // Only the frame's own image is drawn, h tall and centred on the path point.
      const Image& img = assets.Rabbit[static_cast<std::size_t>(c.frame)];
      // The width follows from h by the image's own proportions.
      const double halfW = img.w * c.h / img.h * 0.5;
      const auto edge = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
      // Box edges are inclusive, hence the - 1 on the right and bottom. At T 0.5 the top is
      // 57.872, rounded to 58, and the bottom 74.872, rounded to 75, so rows 58 to 74 are inked.
      const Box want{edge(c.x[lane] - halfW), edge(c.bottom - c.h), edge(c.x[lane] + halfW) - 1,
                     edge(c.bottom) - 1};
      EXPECT_EQ(BoundsOf(PixelsOf(lcd, RabbitInk[c.frame])), want);
      // Bounds alone would miss holes inside the box or paint outside it; either changes the
      // background count.
      EXPECT_EQ(PixelsOf(lcd, ColorBg).size(),
                static_cast<std::size_t>(LcdW * LcdH -
                                         (want.x1 - want.x0 + 1) * (want.y1 - want.y0 + 1)));
    }
  }
}

TEST(RabbitSprite, LanesMirrorAboutTheCentreAndStartAtTheVanishingPoint) {
  for (int i = 0; i <= 100; ++i) {
    const double t = i / 100.0;
    const auto at = [t](std::int64_t lane) { return Rabbit{lane, t, 0}.Position(); };
    EXPECT_EQ(at(2).x, 120) << t;
    for (const auto& [a, b] : {std::pair{0, 4}, {1, 3}}) {
      // Floats just below 120 lie 2^-17, about 7.6e-6, apart, so the two sides may round
      // differently by that much.
      EXPECT_NEAR(at(a).x - 120, 120 - at(b).x, 1e-5) << t;  // a float step at 120
      EXPECT_EQ(at(a).y, at(b).y) << t;
    }
  }
  // At T 0 the lane's offset vanishes, so the comparison can be exact.
  for (std::int64_t lane = 0; lane < 5; ++lane) {
    const Point start = Rabbit{lane, 0, 0}.Position();
    EXPECT_EQ(start.x, 120);
    EXPECT_EQ(start.y, 28);
  }
}

TEST(RabbitSprite, TakesTheLastFrameJustBelowTheEndOfTheRoad) {
  const Assets assets = FlatAssets();
  Image lcd = BlankLcd();
  // The largest double below 1: narrowed to float it would become 1 and pick frame 0, as the
  // table's last row does.
  Rabbit{2, std::nextafter(1.0, 0.0), 0}.Draw(lcd, assets.Rabbit);
  EXPECT_FALSE(PixelsOf(lcd, RabbitInk[3]).empty());
}

TEST(Scooter, BlinksHiddenForFourTicksAndShownForFour) {
  const Assets assets = FlatAssets();
  // Three whole blink cycles of eight ticks.
  for (std::int64_t frame = 0; frame < 24; ++frame) {
    for (const bool blink : {false, true}) {
      Image lcd = BlankLcd();
      drawScooter(lcd, assets.Scooter, 120, 124, blink, frame);
      // Frames 0 to 3 are hidden, 4 to 7 shown, and 8 is hidden again; without the blink the frame
      // number has no effect.
      const bool shown = !blink || frame % 8 >= 4;
      // 24 tall on rows 100 to 123, about 10.66 wide about x 120.
      EXPECT_EQ(PixelsOf(lcd, ScooterInk), shown ? Block(115, 100, 124, 123) : Pixels{})
          << frame << (blink ? " blinking" : "");
    }
  }
}

}  // namespace
