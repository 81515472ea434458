// The device artwork: casing, panel, title, screen, and the painted buttons.
#include <algorithm>
#include <cmath>

#include "letters.h"
#include "paint.h"
#include "pictures.h"

namespace artgen {

namespace {

constexpr Rgba kOutside{0, 0, 0, 255};          // behind the rounded casing corners, as the window
                                                // shows around the picture
constexpr Rgba kRimLit{118, 13, 18, 255};       // casing rim, left and top
constexpr Rgba kRimShade{80, 3, 8, 255};        // casing rim, right and bottom
constexpr Rgba kRimBevelLit{168, 46, 44, 255};  // the thin bevel line inside the rim
constexpr Rgba kRimBevelShade{116, 24, 26, 255};
constexpr Rgba kFace{210, 194, 159, 255};
constexpr Rgba kPanelLit{232, 220, 192, 255};   // the panel's left bevel
constexpr Rgba kPanelTop{198, 181, 145, 255};   // the panel's top bevel
constexpr Rgba kPanelEdge{186, 168, 132, 255};  // the panel's right and bottom bevel
constexpr Rgba kShadow{96, 70, 40, 255};        // drop shadows on the face, used see-through
constexpr Rgba kTitle{63, 48, 30, 255};
constexpr Rgba kSurround{156, 22, 27, 255};
constexpr Rgba kSurroundLit{196, 60, 56, 255};  // the surround's inner edge by the bezel
constexpr Rgba kBezel{14, 13, 16, 255};
constexpr Rgba kWindow{79, 80, 75, 255};
constexpr Rgba kButtonRim{150, 22, 26, 255};
constexpr Rgba kButtonBody{66, 44, 32, 255};
constexpr Rgba kButtonLit{104, 74, 54, 255};
constexpr Rgba kBigRing{100, 9, 13, 255};
constexpr Rgba kBigDisc{188, 30, 33, 255};
constexpr Rgba kBigShine{236, 104, 96, 255};

// A soft shadow: darkness fades over blur pixels outside box, strength at most alpha / 255.
void paintShadow(Image& img, Box box, double radius, double blur, uint8_t alpha) {
  Rgba shade = kShadow;
  shade.a = alpha;
  paintShape(
      img, inset(box, -blur),
      [&](double x, double y) { return roundBoxDistance(x, y, box, radius) / blur - 0.5; },
      [&](double, double) { return shade; });
}

void paintCasing(Image& img) {
  const Box outer{0, 0, double(img.width), double(img.height)};
  // Lit or shaded by which edge is nearer, measured against the rim's width on that side, so the
  // two colours meet on the diagonals of the top-right and bottom-left corners.
  auto rimColour = [&](double x, double y, Rgba lit, Rgba shade) {
    double left = x / 34, top = y / 41, right = (img.width - x) / 35,
           bottom = (img.height - y) / 43;
    // A pixel or so of blending keeps the diagonal from stepping.
    double across = std::min(left, top) - std::min(right, bottom);
    return mix(lit, shade, std::clamp(0.5 + across * 25, 0.0, 1.0));
  };
  paintShape(
      img, outer, [&](double x, double y) { return roundBoxDistance(x, y, outer, 12); },
      [&](double x, double y) { return rimColour(x, y, kRimLit, kRimShade); });
  const Box bevel = pixelBox(30, 37, 1152, 840);
  paintShape(
      img, bevel,
      [&](double x, double y) { return std::abs(roundBoxDistance(x, y, bevel, 6)) - 1; },
      [&](double x, double y) { return rimColour(x, y, kRimBevelLit, kRimBevelShade); });
  fillRoundBox(img, pixelBox(34, 41, 1148, 836), 0, kFace);
}

// The LCD glass: the LCD covers it but for an even margin on every side. The LCD's own rectangle
// has fractional top and bottom edges; the glass reaches the same distance past them.
constexpr int kGlassMargin = 8;
const Box kGlass{kLcdRect.x0 - kGlassMargin, std::floor(kLcdRect.y0) - kGlassMargin,
                 kLcdRect.x1 + kGlassMargin, std::ceil(kLcdRect.y1) + kGlassMargin};
constexpr double kBezelWidth = 16;
constexpr double kSurroundWidth = 20;  // red, around the bezel, with its lit inner edge
const Box kSurroundBox = inset(kGlass, -(kBezelWidth + kSurroundWidth));

void paintPanel(Image& img) {
  // The panel frames the screen with the same margin on the left and right, and holds the title
  // above it.
  const Box panel{kSurroundBox.x0 - 24, 99, kSurroundBox.x1 + 24, 650};
  paintShadow(img, {panel.x0 + 8, panel.y0 + 9, panel.x1 + 8, panel.y1 + 9}, 10, 7, 110);
  paintShape(
      img, panel, [&](double x, double y) { return roundBoxDistance(x, y, panel, 8); },
      [&](double x, double y) {
        double left = x - panel.x0, top = y - panel.y0;
        double right = panel.x1 - x, bottom = panel.y1 - y;
        double nearest = std::min({left, top, right, bottom});
        if (nearest > 6) return kFace;
        if (nearest == left) return kPanelLit;
        if (nearest == top) return kPanelTop;
        return kPanelEdge;
      });
  drawLettersIn(img, "POMALUNE", {panel.x0 + 44, 139, panel.x1 - 44, 183}, 24, 10, kTitle);
}

void paintScreen(Image& img) {
  const Box surround = kSurroundBox;
  paintShadow(img, {surround.x0 + 3, surround.y0 + 4, surround.x1 + 3, surround.y1 + 4}, 24, 4, 90);
  // The surround darkens a little towards its bottom, as if lit from above.
  paintShape(
      img, surround, [&](double x, double y) { return roundBoxDistance(x, y, surround, 24); },
      [&](double, double y) {
        return mix(kSurround, kRimLit, (y - surround.y0) / (surround.y1 - surround.y0) * 0.6);
      });
  fillRoundBox(img, inset(kGlass, -(kBezelWidth + 3)), 10, kSurroundLit);
  fillRoundBox(img, inset(kGlass, -kBezelWidth), 8, kBezel);
  fillRoundBox(img, kGlass, 3, kWindow);
}

void paintOblongButton(Image& img, Box rim, const char* label) {
  double cx = (rim.x0 + rim.x1) * 0.5;
  drawLettersCentred(img, label, cx, 637, 15, 2.5, 3, kTitle);
  paintShadow(img, {rim.x0 + 3, rim.y0 + 4, rim.x1 + 3, rim.y1 + 4}, 16, 4, 120);
  fillRoundBox(img, rim, 16, kButtonRim);
  const Box body = inset(rim, 5);
  paintShape(
      img, body, [&](double x, double y) { return roundBoxDistance(x, y, body, 11); },
      [&](double x, double) {
        // Catches the light along its left side.
        double t = std::clamp((x - body.x0) / (body.x1 - body.x0), 0.0, 1.0);
        return mix(kButtonLit, kButtonBody, std::min(1.0, t * 2.2));
      });
}

void paintRoundButton(Image& img) {
  const double cx = 1044, cy = 705;
  paintShadow(img, {cx - 58, cy - 56, cx + 64, cy + 66}, 61, 5, 120);
  paintShape(
      img, {cx - 60, cy - 60, cx + 60, cy + 60},
      [&](double x, double y) { return discDistance(x, y, cx, cy, 60); },
      [&](double x, double y) {
        double t = std::clamp(((x - cx) + (y - cy)) / 170 + 0.5, 0.0, 1.0);
        return mix(mix(kBigRing, kRimLit, 0.5), kRimShade, t);
      });
  fillDisc(img, cx, cy, 42.5, {60, 4, 8, 255});
  paintShape(
      img, {cx - 41, cy - 41, cx + 41, cy + 41},
      [&](double x, double y) { return discDistance(x, y, cx, cy, 40.5); },
      [&](double x, double y) {
        double d = std::hypot(x - (cx - 14), y - (cy - 15)) / 56;
        return d < 0.5 ? mix(kBigShine, kBigDisc, d * 2) : mix(kBigDisc, kRimLit, (d - 0.5) * 0.9);
      });
}

}  // namespace

Image makeBackground() {
  Image img(kBackgroundSize.width, kBackgroundSize.height, kOutside);
  paintCasing(img);
  paintPanel(img);
  paintScreen(img);
  paintOblongButton(img, pixelBox(58, 664, 118, 761), "START");
  paintOblongButton(img, pixelBox(170, 664, 231, 761), "SELECT");
  paintRoundButton(img);
  return img;
}

}  // namespace artgen
