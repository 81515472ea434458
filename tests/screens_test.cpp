// The title and game-over screens: the shared blink, the attract rabbits, the texts' places
// and the game-over box over the frozen field.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lib/config.h"
#include "lib/draw.h"
#include "lib/game.h"
#include "lib/scene.h"
#include "tests/draw_fixture.h"

namespace {

using namespace pomalune;
using namespace pomalune::testing;
using engine::Image;

// Members initialise in declaration order, so assets must stay above game, which is built from it.
struct Screens : ::testing::Test {
  Assets assets = FlatAssets();
  Game game = NewGame(assets);

  // Whether any anti-aliased pixel, that is any text, lies in rows y0 to y1: everything else
  // on these screens is drawn in flat colours.
  static bool TextInRows(const Image& img, int y0, int y1) {
    // The match is exact, so a glyph pixel fully in ColorFg does not count as text. Only blended
    // edge pixels do, and a new flat colour on these screens must be added here or it will read as
    // text.
    const engine::Rgba flat[] = {ColorBg,      ColorFg,      ColorDim,     ScooterInk,
                                 RabbitInk[0], RabbitInk[1], RabbitInk[2], RabbitInk[3]};
    for (int y = y0; y <= y1; ++y) {
      for (int x = 0; x < img.w; ++x) {
        if (std::find(std::begin(flat), std::end(flat), img.At(x, y)) == std::end(flat))
          return true;
      }
    }
    return false;
  }
  // The left column of a text centred on 120, rounded to the nearest with halves going up. A start
  // at column 70 means a width above 99 and at most 101.
  int Column(std::string_view s) const {
    return static_cast<int>(
        std::floor(120 - engine::Measure(s, assets.HudFont, 0).width * 0.5 + 0.5));
  }
};

TEST_F(Screens, BlinkingLinesShowForThirtyTicksAndHideForThirtyOnBothScreens) {
  game.score = 12;
  game.miss = 3;
  // The frames sit on both sides of each switch: 29 to 30 hides the line, 59 to 60 shows it again,
  // and 89 and 90 repeat that a period later.
  for (const std::int64_t frame : {0, 29, 30, 59, 60, 89, 90}) {
    const bool on = frame % 60 < 30;
    EXPECT_EQ(blinkOn(frame), on);
    game.frame = frame;
    // Both screens share one lcd, so each is checked before the other is drawn. A hidden line also
    // shows that the earlier screen's text was painted over.
    game.drawTitle(game.lcd);
    EXPECT_EQ(TextInRows(game.lcd, 56, 67), on) << "title at " << frame;  // "PRESS SPACE..."
    EXPECT_TRUE(TextInRows(game.lcd, 72, 82)) << "title at " << frame;
    game.drawOver(game.lcd);
    EXPECT_EQ(TextInRows(game.lcd, 76, 85), on) << "game over at " << frame;  // "SPACE = RETRY"
    EXPECT_TRUE(TextInRows(game.lcd, 54, 73)) << "game over at " << frame;
  }
}

TEST(AttractRabbits, RunTheRoadTwentyFiveTicksApartAndStepALaneEveryThirty) {
  struct Case {
    std::int64_t frame;
    std::int64_t lanes[3];
    int t90[3];  // T in ninetieths
  };
  // The table fits T = (frame + 25(i + 1)) % 90 and lane (frame / 30 + i + 1) % 5. At frame 65 the
  // first rabbit has 90 % 90 = 0 and lane 2 + 1 = 3.
  const Case cases[] = {{0, {1, 2, 3}, {25, 50, 75}},
                        {30, {2, 3, 4}, {55, 80, 15}},
                        {65, {3, 4, 0}, {0, 25, 50}},
                        {90, {4, 0, 1}, {25, 50, 75}}};
  for (const Case& c : cases) {
    const auto rabbits = attractRabbits(c.frame);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(rabbits[i].Lane, c.lanes[i]) << c.frame << " #" << i;
      EXPECT_EQ(rabbits[i].T, c.t90[i] / 90.0) << c.frame << " #" << i;
    }
  }
  for (std::int64_t frame = 0; frame < 1000; ++frame) {
    for (const Rabbit& r : attractRabbits(frame)) {
      EXPECT_TRUE(r.T >= 0 && r.T < 1 && r.Lane >= 0 && r.Lane < 5 && r.Speed == 0) << frame;
    }
    // 450 ticks are five whole runs of 90, so each T must come back exactly, with no drift.
    const auto later = attractRabbits(frame + 450);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(later[i].T, attractRabbits(frame)[i].T);
  }
}

TEST_F(Screens, TheTitleShowsFiveScootersTheAttractRabbitsAndNoHud) {
  // The T values are then 0, 25/90 and 50/90, so the plain loop below paints far to near. At frame
  // 30 they would be 55, 80 and 15 ninetieths, out of that order.
  game.frame = 65;  // the third attract rabbit is nearest and drawn last
  game.drawTitle(game.lcd);
  Image want = BlankLcd();
  drawRoad(want);
  for (const float x : LaneX) drawScooter(want, assets.Scooter, x, 124, false, 0);
  for (const Rabbit& r : attractRabbits(65)) r.Draw(want, assets.Rabbit);
  drawTextCentered(want, "PRESS SPACE TO START", 120, 56, assets.HudFont, ColorFg);
  drawTextCentered(want, "ARROWS MOVE   SPACE START", 120, 72, assets.HudFont, ColorFg);
  EXPECT_EQ(game.lcd.pixels, want.pixels);
  EXPECT_FALSE(TextInRows(game.lcd, 0, 12));
  // The attract rabbits are computed from the frame and must not be left in the game's own list.
  EXPECT_TRUE(game.rabbits.empty());
}

TEST_F(Screens, TextsLandOnTheirColumns) {
  struct Case {
    std::string text;
    int column;
  };
  // A fourth digit moves the score's start left by about half its width, from 97 to 95.
  const Case cases[] = {{"PRESS SPACE TO START", 70},
                        {"ARROWS MOVE   SPACE START", 57},
                        {"GAME OVER", 96},
                        {"SCORE  000", 97},
                        {"SCORE  1234", 95},
                        {"SPACE = RETRY", 88}};
  for (const Case& c : cases) {
    // The column is checked twice: by arithmetic on the measured width, then by comparing the
    // centred drawing with one placed at the literal column.
    EXPECT_EQ(Column(c.text), c.column) << c.text;
    Image centred = BlankLcd(), placed = BlankLcd();
    drawTextCentered(centred, c.text, 120, 60, assets.HudFont, ColorFg);
    drawText(placed, c.text, c.column, 60, assets.HudFont, ColorFg);
    EXPECT_EQ(centred.pixels, placed.pixels) << c.text;
  }
}

TEST_F(Screens, GameOverLaysTheBoxAndItsLinesOverTheFrozenField) {
  struct Case {
    std::int64_t score;
    const char* line;
    int lineColumn;
  };
  // Scores are padded to three digits, 42 giving 042, while 1234 keeps all four and starts further
  // left.
  for (const Case& c :
       {Case{0, "SCORE  000", 97}, {42, "SCORE  042", 97}, {1234, "SCORE  1234", 95}}) {
    game.state = StateOver;
    game.score = c.score;
    game.miss = 3;
    game.flash = 11;
    game.frame = 4;  // the scooter and the retry line both shown
    // One rabbit under the box, one beside it.
    game.rabbits = {Rabbit{2, 0.5, 0.01}, Rabbit{0, 0.8, 0.01}};
    game.drawOver(game.lcd);

    Image want = BlankLcd();
    // The reference field is drawn from a copy, with the same rabbits, flash and frame that
    // drawOver had.
    Game field = game;
    field.drawPlay(want);
    rectFill(want, 60, 50, 120, 36, ColorBg);
    rectStroke(want, 60, 50, 120, 36, ColorFg);
    drawText(want, "GAME OVER", 96, 54, assets.HudFont, ColorFg);
    drawText(want, c.line, c.lineColumn, 66, assets.HudFont, ColorFg);
    drawText(want, "SPACE = RETRY", 88, 76, assets.HudFont, ColorFg);
    EXPECT_EQ(game.lcd.pixels, want.pixels) << c.score;

    // The ring, and inside it nothing of the field.
    for (int y = 50; y <= 86; ++y) {
      // The stroke falls on 60 + 120 = 180 and 50 + 36 = 86, one past the fill's last column and
      // row.
      EXPECT_EQ(game.lcd.At(60, y), ColorFg);
      EXPECT_EQ(game.lcd.At(180, y), ColorFg);
    }
    for (int x = 60; x <= 180; ++x) {
      EXPECT_EQ(game.lcd.At(x, 50), ColorFg);
      EXPECT_EQ(game.lcd.At(x, 86), ColorFg);
    }
    // Columns 61 to 179 and rows 51 to 85 lie within the ring, hence 119 by 35.
    Image inside = engine::NewImage(119, 35);
    for (int y = 51; y <= 85; ++y) {
      for (int x = 61; x <= 179; ++x) inside.At(x - 61, y - 51) = game.lcd.At(x, y);
    }
    EXPECT_TRUE(PixelsOf(inside, RabbitInk[0]).empty());
    EXPECT_TRUE(PixelsOf(inside, ColorDim).empty());
    // Without this, the empty results above would also pass if no rabbit had been drawn at all.
    EXPECT_FALSE(PixelsOf(game.lcd, RabbitInk[0]).empty());  // the one beside the box
  }
}

}  // namespace
