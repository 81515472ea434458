#include "lib/scene.h"

#include <cstdio>

#include "lib/config.h"
#include "lib/draw.h"

namespace pomalune {

namespace {

constexpr float ScooterH = 24;           // drawn height of the scooter
constexpr double HudTop = 2;             // top of the HUD's line boxes
constexpr double MissEnd = 210;          // where "MISS" ends
constexpr double MissSlotX = 212;        // the first miss mark
constexpr double MissStep = 8;           // between miss marks
constexpr std::int64_t AttractRun = 90;  // ticks for an attract rabbit to run the road
constexpr std::int64_t AttractGap = 25;  // ticks between one attract rabbit and the next
constexpr std::int64_t LaneShift = 30;   // ticks between the attract rabbits' lane changes

}  // namespace

void drawRoad(engine::Image& dst) {
  // The far end is 40 wide about the centre; the near end spans the LCD's lower edge.
  constexpr int Right = LcdW - 1;  // the LCD's last column
  line(dst, RoadFarLeft, RoadTop, 0, RoadBottom, ColorFg);
  line(dst, RoadFarRight, RoadTop, Right, RoadBottom, ColorFg);
  for (int i = 1; i <= 6; ++i) {
    const float t = static_cast<float>(i) / 7.0f;
    const float y = RoadTop + (RoadBottom - RoadTop) * t;
    const float lx = RoadFarLeft - RoadFarLeft * t;
    const float rx = RoadFarRight + (Right - RoadFarRight) * t;
    px(dst, lx - 1, y, ColorDim);
    px(dst, rx + 1, y, ColorDim);
  }
  drawTree(dst, 14, 70);
}

void drawTree(engine::Image& dst, float x, float y) {
  rectFill(dst, x + 3, y, 3, 10, ColorFg);
  circFill(dst, x + 4, y - 3, 5, ColorFg);
  circFill(dst, x + 8, y - 1, 4, ColorFg);
  circFill(dst, x, y - 1, 4, ColorFg);
  circFill(dst, x + 5, y - 7, 3, ColorFg);
}

void drawScooter(engine::Image& dst, const engine::Image& sprite, float x, float y, bool blink,
                 std::int64_t frame) {
  if (blink && (frame / 4) % 2 == 0) return;
  blitH(dst, sprite, x, y, ScooterH);
}

void drawHud(engine::Image& dst, const engine::Face& font, std::int64_t score, std::int64_t miss) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(score));
  drawText(dst, "SCORE", 4, HudTop, font, ColorFg);
  drawText(dst, digits, 40, HudTop, font, ColorFg);
  drawTextRight(dst, "MISS", MissEnd, HudTop, font, ColorFg);
  // Marks past the LCD's right edge are clipped; stop once they could not show.
  for (std::int64_t i = 0; i < miss && MissSlotX + MissStep * i < LcdW; ++i) {
    drawText(dst, "X", MissSlotX + MissStep * static_cast<double>(i), HudTop, font, ColorFg);
  }
}

bool blinkOn(std::int64_t frame) {
  return (frame / 30) % 2 == 0;
}

std::array<Rabbit, 3> attractRabbits(std::int64_t frame) {
  std::array<Rabbit, 3> rabbits;
  for (std::int64_t i = 1; i <= 3; ++i) {
    Rabbit& r = rabbits[static_cast<std::size_t>(i - 1)];
    r.Lane = (i + frame / LaneShift) % LaneCount;
    r.T = static_cast<double>((AttractGap * i + frame) % AttractRun) / AttractRun;
    r.Speed = 0;
  }
  return rabbits;
}

}  // namespace pomalune
