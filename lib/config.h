// The game's fixed values: the LCD's three colours, its size and place on the screen, and
// the x of each lane at the near end of the road.
#pragma once

#include <array>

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

// x of lanes 0 (leftmost) to 4 at the near end of the road, symmetric about the centre 120.
inline constexpr std::array<float, 5> LaneX{40, 80, 120, 160, 200};

}  // namespace pomalune
