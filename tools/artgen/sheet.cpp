// The contact sheet: every picture at full size, and the sprites as the LCD shows them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "pictures.h"

namespace artgen {

namespace {

constexpr Rgba kBackdrop{224, 224, 220, 255};
constexpr int kMargin = 24;
constexpr int kZoom = 4;  // how much the LCD strips are enlarged

// Every frame of the rabbit at every height it is drawn at on the road, 6 to 28 LCD pixels, one
// frame to a row; then the scooter at its one height, 24.
Image lcdStrip(const std::vector<Image>& rabbits, const Image& scooter) {
  constexpr int kRow = 32;  // LCD rows per strip row, the sprites standing on its bottom
  constexpr int kGap = 3;
  double widest = 0;
  for (const Image& frame : rabbits) {
    double x = kGap;
    for (int h = 6; h <= 28; ++h) x += h * double(frame.width) / frame.height + kGap;
    widest = std::max(widest, x);
  }
  Image lcd(int(std::ceil(widest)), kRow * int(rabbits.size() + 1), kLcdBg);
  for (size_t f = 0; f < rabbits.size(); ++f) {
    const Image& frame = rabbits[f];
    const int base = kRow * int(f + 1) - 2;
    double x = kGap;
    for (int h = 6; h <= 28; ++h) {
      double w = h * double(frame.width) / frame.height;
      drawSprite(lcd, frame, std::round(x + w * 0.5), base, h);
      x += w + kGap;
    }
  }
  drawSprite(lcd, scooter, 12, lcd.height - 4, 24);
  return lcd;
}

}  // namespace

void drawSprite(Image& lcd, const Image& sprite, double cx, double cy, double targetH) {
  const double s = targetH / sprite.height;
  const double tx = cx - sprite.width * s * 0.5, ty = cy - sprite.height * s;
  const int x0 = int(std::floor(tx + 0.5)), x1 = int(std::floor(tx + sprite.width * s + 0.5));
  const int y0 = int(std::floor(ty + 0.5)), y1 = int(std::floor(ty + sprite.height * s + 0.5));
  for (int y = y0; y < y1; ++y) {
    int sy = std::clamp(int(std::floor((y + 0.5 - ty) / s)), 0, sprite.height - 1);
    for (int x = x0; x < x1; ++x) {
      int sx = std::clamp(int(std::floor((x + 0.5 - tx) / s)), 0, sprite.width - 1);
      blend(lcd, x, y, sprite.at(sx, sy));
    }
  }
}

engine::Result<Image, std::string> makeContactSheet() {
  std::vector<Image> pictures{makeBackground()};
  auto scooter = makeScooter();
  if (!scooter) return engine::Unexpected(scooter.error());
  pictures.push_back(*scooter);
  std::vector<Image> rabbits;
  for (int f = 0; f < 4; ++f) {
    auto rabbit = makeRabbit(f);
    if (!rabbit) return engine::Unexpected(rabbit.error());
    rabbits.push_back(*rabbit);
    pictures.push_back(*rabbit);
  }
  const Image strip = enlarge(lcdStrip(rabbits, *scooter), kZoom);

  int width = kMargin, tallest = 0;
  for (const Image& p : pictures) {
    width += p.width + kMargin;
    tallest = std::max(tallest, p.height);
  }
  width = std::max(width, strip.width + 2 * kMargin);
  Image sheet(width, kMargin * 3 + tallest + strip.height, kBackdrop);
  int x = kMargin;
  for (const Image& p : pictures) {
    paste(sheet, p, x, kMargin);
    x += p.width + kMargin;
  }
  paste(sheet, strip, kMargin, kMargin * 2 + tallest);
  return sheet;
}

}  // namespace artgen
