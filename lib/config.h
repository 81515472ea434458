// The game's fixed values: the LCD's three colours, its size and place on the screen, the
// window and the device's drawn buttons, and the road and its lanes on the LCD.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/size.h"
#include "engine/pixels/image.h"

namespace pomalune {

inline constexpr engine::Rgba ColorBg{191, 194, 163, 255};   // LCD background, inside the box
inline constexpr engine::Rgba ColorFg{26, 28, 44, 255};      // ink: road, tree, text, box
inline constexpr engine::Rgba ColorDim{106, 118, 110, 255};  // the dots beside the road

inline constexpr int LcdW = 240;  // LCD image, in pixels
inline constexpr int LcdH = 136;
inline constexpr double LcdScale = 2.2375;  // LCD pixels to logical screen pixels
inline constexpr double LcdDrawX = 331;     // screen x of the enlarged LCD's left edge
// Centres the enlarged LCD in the 399-pixel band of the device's screen from y 203 to 602.
inline constexpr double LcdDrawY = 203 + (399 - LcdH * LcdScale) * 0.5;

inline constexpr int ScreenW = 1200;  // the logical screen that Layout answers
inline constexpr int ScreenH = 896;

// The window's first size, in device-independent pixels.
inline constexpr int WindowW = 450;
inline constexpr int WindowH = 336;

// The drawn buttons of the device artwork, with their labels and a margin for a finger, and
// the LCD, on the logical screen: a press on any of them is a start key's.
inline constexpr engine::PixelRect StartButton{48, 628, 129, 772};
inline constexpr engine::PixelRect SelectButton{160, 628, 241, 772};
inline constexpr engine::PixelRect RedButton{980, 641, 1109, 770};
inline constexpr engine::PixelRect LcdArea{static_cast<int>(LcdDrawX), static_cast<int>(LcdDrawY),
                                           static_cast<int>(LcdDrawX + LcdW * LcdScale) + 1,
                                           static_cast<int>(LcdDrawY + LcdH * LcdScale) + 1};

// The road in perspective on the LCD: its far end 40 pixels wide about the centre column, its
// near end spanning the LCD's lower edge.
inline constexpr int RoadTop = 28;                   // the row of the far end
inline constexpr int RoadBottom = LcdH;              // the row of the near end
inline constexpr int RoadCentre = 120;               // the column the road is symmetric about
inline constexpr int RoadFarLeft = RoadCentre - 20;  // the far end's columns
inline constexpr int RoadFarRight = RoadCentre + 20;

inline constexpr std::int64_t LaneCount = 5;
// x of lanes 0 (leftmost) to LaneCount - 1 at the near end of the road, symmetric about its
// centre.
inline constexpr std::array<float, LaneCount> LaneX{40, 80, 120, 160, 200};

}  // namespace pomalune
