// The game's pictures, each made in memory as an RGBA image.
#pragma once

#include <array>
#include <string>

#include "engine/base/error.h"
#include "image.h"
#include "paint.h"

namespace artgen {

struct Size {
  int width = 0;
  int height = 0;
};

inline constexpr Size kBackgroundSize{1184, 880};
inline constexpr Size kScooterSize{498, 1121};
inline constexpr std::array<Size, 4> kRabbitSizes{{{116, 110}, {147, 139}, {221, 151}, {186, 158}}};
inline constexpr std::array<int, 6> kIconSizes{16, 32, 48, 64, 128, 256};

// Where the game lays its enlarged LCD over the background: x 331 to 868, y 250.35 to 554.65.
inline constexpr Box kLcdRect{331, 250.35, 868, 554.65};

// The LCD's colours.
inline constexpr Rgba kLcdBg{191, 194, 163, 255};
inline constexpr Rgba kLcdFg{26, 28, 44, 255};
inline constexpr Rgba kLcdDim{106, 118, 110, 255};

// The device the LCD sits in, opaque; its screen window is flat olive grey.
Image makeBackground();

// The rider from behind, pure black with anti-aliased block edges.
engine::Result<Image, std::string> makeScooter();

// One of the four frames of a hop, 0 to 3: ink and fully transparent pixels only.
engine::Result<Image, std::string> makeRabbit(int frame);

// The desktop icon, size x size pixels.
engine::Result<Image, std::string> makeIcon(int size);

// Draws sprite into lcd the way the game does: scaled to targetH tall with the midpoint of its
// bottom edge at (cx, cy), each LCD pixel taking the sprite pixel under its centre.
void drawSprite(Image& lcd, const Image& sprite, double cx, double cy, double targetH);

// All six pictures side by side, and below them, enlarged, the sprites as the LCD shows them at
// every height the game draws them at.
engine::Result<Image, std::string> makeContactSheet();

}  // namespace artgen
