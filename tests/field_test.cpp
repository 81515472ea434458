// The play field: the road's edges, dots and tree, rabbits drawn far to near, the frozen
// field under the game-over box; and the frame laid together from artwork and LCD.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/base/random.h"
#include "lib/config.h"
#include "lib/game.h"
#include "lib/scene.h"
#include "tests/draw_fixture.h"
#include "tests/driver.h"

namespace {

using namespace pomalune;
using namespace pomalune::testing;
using engine::Image;

struct Field : ::testing::Test {
  Assets assets = FlatAssets();
  Game game = NewGame(assets);
};

TEST(Road, EdgesRunFromTheFarEndToTheLcdsLowerEdge) {
  Image lcd = BlankLcd();
  drawRoad(lcd);
  Pixels left, right, dots = PixelsOf(lcd, ColorDim);
  for (auto [x, y] : PixelsOf(lcd, ColorFg)) {
    if (x < 40 && y < 90) continue;  // the tree
    (x < 120 ? left : right).insert({x, y});
  }
  // From (100, 28) to (0, 136), and from (140, 28) to (239, 136), the last column.
  EXPECT_EQ(BoundsOf(left), (Box{0, 28, 99, 135}));
  // Pixel 239's centre lies 0.68 off the right edge's last stretch: that row ends at 238.
  EXPECT_EQ(BoundsOf(right), (Box{140, 28, 238, 135}));
  // The far ends: where each edge leaves the row under the road's far end.
  EXPECT_TRUE(left.contains({99, 28}));
  EXPECT_TRUE(right.contains({140, 28}));
  EXPECT_TRUE(left.contains({0, 135}));
  EXPECT_TRUE(right.contains({238, 135}));
  // Unbroken: every row holds each edge, or the dot that lands on it.
  for (int y = 28; y < 136; ++y) {
    const auto onRow = [y, &dots](const Pixels& ps, bool leftSide) {
      const auto here = [y, leftSide](auto p) {
        return p.second == y && (p.first < 120) == leftSide;
      };
      return std::any_of(ps.begin(), ps.end(), here) || std::any_of(dots.begin(), dots.end(), here);
    };
    EXPECT_TRUE(onRow(left, true) && onRow(right, false)) << y;
  }
}

TEST(Road, PutsTwelveDotsOnePixelOutsideItsEdges) {
  Image lcd = BlankLcd();
  drawRoad(lcd);
  EXPECT_EQ(PixelsOf(lcd, ColorDim), (Pixels{{85, 43},
                                             {155, 43},
                                             {70, 59},
                                             {169, 59},
                                             {56, 74},
                                             {183, 74},
                                             {42, 90},
                                             {198, 90},
                                             {28, 105},
                                             {212, 105},
                                             {13, 121},
                                             {226, 121}}));
}

TEST(Road, TheTreeStandsOnAThreePixelTrunkLeftOfTheRoad) {
  Image lcd = BlankLcd();
  drawTree(lcd, 14, 70);
  const Pixels tree = PixelsOf(lcd, ColorFg);
  EXPECT_EQ(BoundsOf(tree), (Box{10, 60, 25, 79}));
  // Below the crown only the trunk: columns 17 to 19 down to row 79.
  Pixels below;
  for (auto p : tree) {
    if (p.second >= 74) below.insert(p);
  }
  EXPECT_EQ(below, Block(17, 74, 19, 79));
}

TEST_F(Field, DrawsRabbitsFarToNearWhateverTheirOrderAndLeavesThemSorted) {
  // Three rabbits in one lane close enough to overlap, each in another animation frame.
  const std::array<Rabbit, 3> near2far = {Rabbit{2, 0.6875, 0}, {2, 0.625, 0}, {2, 0.5625, 0}};
  Image first;
  std::array<int, 3> order = {0, 1, 2};
  do {
    game.rabbits.clear();
    for (int i : order) game.rabbits.push_back(near2far[static_cast<std::size_t>(i)]);
    game.drawPlay(game.lcd);
    EXPECT_TRUE(std::is_sorted(game.rabbits.begin(), game.rabbits.end(),
                               [](const Rabbit& a, const Rabbit& b) { return a.T < b.T; }));
    if (first.pixels.empty()) first = game.lcd;
    EXPECT_EQ(game.lcd.pixels, first.pixels);
  } while (std::next_permutation(order.begin(), order.end()));
  // The nearest (frame 3) is whole; the others show only where it does not cover them.
  Image alone = BlankLcd();
  near2far[0].Draw(alone, assets.Rabbit);
  EXPECT_EQ(PixelsOf(first, RabbitInk[3]), PixelsOf(alone, RabbitInk[3]));
  EXPECT_FALSE(PixelsOf(first, RabbitInk[1]).empty());
}

TEST_F(Field, AnEmptyRoadShowsTheRoadTheHudAndTheScooter) {
  game.state = StatePlay;
  game.drawPlay(game.lcd);
  Image want = BlankLcd();
  drawRoad(want);
  drawHud(want, assets.HudFont, 0, 0);
  drawScooter(want, assets.Scooter, 120, 124, false, 0);
  EXPECT_EQ(game.lcd.pixels, want.pixels);
}

TEST(GameOverField, StaysFrozenWithTheScooterBlinking) {
  Driver d;
  d.assets = FlatAssets();
  engine::SeedSharedRandom(3);
  d.Start();
  while (d.game.state == StatePlay) d.Tick();
  ASSERT_EQ(d.game.flash, 11);
  const std::vector<Rabbit> frozen = d.game.rabbits;
  Image field;
  for (int tick = 0; tick < 16; ++tick) {
    d.game.drawOver(d.game.lcd);
    const bool shown = !PixelsOf(d.game.lcd, ScooterInk).empty();
    EXPECT_EQ(shown, (d.game.frame / 4) % 2 == 1) << d.game.frame;
    // Seen at one fixed tick, nothing else on the screen moves.
    const std::int64_t now = d.game.frame;
    d.game.frame = 4;
    d.game.drawOver(d.game.lcd);
    if (field.pixels.empty()) field = d.game.lcd;
    EXPECT_EQ(d.game.lcd.pixels, field.pixels);
    d.game.frame = now;
    d.Tick();
  }
  ASSERT_EQ(d.game.rabbits.size(), frozen.size());
  for (std::size_t i = 0; i < frozen.size(); ++i) EXPECT_EQ(d.game.rabbits[i].T, frozen[i].T);
}

TEST_F(Field, TheFrameIsTheArtworkWithTheLcdLaidOverItsScreen) {
  for (const State s : {StateTitle, StatePlay, StateOver}) {
    game.state = s;
    Image screen = engine::NewImage(ScreenW, ScreenH);
    game.Draw(screen);
    SCOPED_TRACE(s);
    // The artwork at its own size; uncovered bands keep the cleared transparent black.
    EXPECT_EQ(screen.At(0, 0), BgArt);
    EXPECT_EQ(screen.At(1183, 879), BgArt);
    EXPECT_EQ(PixelsOf(screen, {0, 0, 0, 0}).size(), 16u * 896 + 16u * 1184);
    EXPECT_EQ(screen.At(1184, 0), (engine::Rgba{}));
    EXPECT_EQ(screen.At(0, 880), (engine::Rgba{}));
    // The LCD covers columns 331 to 867 and rows 250 to 554 with its own pixels.
    EXPECT_EQ(screen.At(330, 400), BgArt);
    EXPECT_EQ(screen.At(868, 400), BgArt);
    EXPECT_EQ(screen.At(600, 249), BgArt);
    EXPECT_EQ(screen.At(600, 555), BgArt);
    EXPECT_EQ(screen.At(331, 250), game.lcd.At(0, 0));
    EXPECT_EQ(screen.At(867, 554), game.lcd.At(239, 135));
    for (int y = 250; y <= 554; y += 7) {
      for (int x = 331; x <= 867; x += 5) {
        const int u = static_cast<int>((x + 0.5 - LcdDrawX) / LcdScale);
        const int v = static_cast<int>((y + 0.5 - LcdDrawY) / LcdScale);
        ASSERT_EQ(screen.At(x, y), game.lcd.At(u, v)) << x << ", " << y;
      }
    }
  }
}

}  // namespace
