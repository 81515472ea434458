// Composing a frame: the device artwork, the LCD painted for the current state, and the LCD
// enlarged onto the artwork's screen. Also the LCD's three screens: play, title, game over.
#include <algorithm>
#include <cstdio>

#include "engine/pixels/image.h"
#include "engine/pixels/raster.h"
#include "lib/config.h"
#include "lib/draw.h"
#include "lib/game.h"
#include "lib/scene.h"

namespace pomalune {

namespace {

constexpr float ScooterY = 124;  // where the scooter's bottom centre stands
constexpr double CentreX = 120;  // the LCD's horizontal centre
// The game-over box, centred on the LCD.
constexpr float BoxX = 60, BoxY = 50, BoxW = 120, BoxH = 36;

}  // namespace

void Game::Draw(engine::Image& screen) {
  engine::DrawImage(screen, assets->Bg, {});
  switch (state) {
    case StateTitle:
      drawTitle(lcd);
      break;
    case StatePlay:
      drawPlay(lcd);
      break;
    case StateOver:
      drawOver(lcd);
      break;
  }
  engine::DrawImage(screen, lcd, {LcdScale, LcdDrawX, LcdDrawY});
}

void Game::drawPlay(engine::Image& dst) {
  engine::Fill(dst, ColorBg);
  drawRoad(dst);
  drawHud(dst, assets->HudFont, score, miss);
  // Far rabbits first, so nearer ones cover them.
  std::sort(rabbits.begin(), rabbits.end(),
            [](const Rabbit& a, const Rabbit& b) { return a.T < b.T; });
  for (const Rabbit& r : rabbits) r.Draw(dst, assets->Rabbit);
  const auto lane = static_cast<std::size_t>(std::clamp<std::int64_t>(playerLane, 0, LaneCount - 1));
  drawScooter(dst, assets->Scooter, LaneX[lane], ScooterY, flash > 0, frame);
}

void Game::drawTitle(engine::Image& dst) {
  engine::Fill(dst, ColorBg);
  drawRoad(dst);
  for (const float x : LaneX) drawScooter(dst, assets->Scooter, x, ScooterY, false, frame);
  for (const Rabbit& r : attractRabbits(frame)) r.Draw(dst, assets->Rabbit);
  const engine::Face& font = assets->HudFont;
  if (blinkOn(frame)) drawTextCentered(dst, "PRESS SPACE TO START", CentreX, 56, font, ColorFg);
  drawTextCentered(dst, "ARROWS MOVE   SPACE START", CentreX, 72, font, ColorFg);
}

void Game::drawOver(engine::Image& dst) {
  drawPlay(dst);
  rectFill(dst, BoxX, BoxY, BoxW, BoxH, ColorBg);
  rectStroke(dst, BoxX, BoxY, BoxW, BoxH, ColorFg);
  const engine::Face& font = assets->HudFont;
  char line[40];
  std::snprintf(line, sizeof line, "SCORE  %03lld", static_cast<long long>(score));
  drawTextCentered(dst, "GAME OVER", CentreX, 54, font, ColorFg);
  drawTextCentered(dst, line, CentreX, 66, font, ColorFg);
  if (blinkOn(frame)) drawTextCentered(dst, "SPACE = RETRY", CentreX, 76, font, ColorFg);
}

}  // namespace pomalune
