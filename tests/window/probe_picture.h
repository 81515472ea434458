// The picture that the window probe draws: a pattern with a different colour in every pixel
// of a 256-pixel tile, a half-transparent corner, a block that marks the probe's lane and one
// that shows while Right is held.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/base/size.h"
#include "engine/pixels/image.h"

namespace probe {

inline constexpr int ScreenW = 1200;
inline constexpr int ScreenH = 896;
inline constexpr int Lanes = 5;

// The probe's layout: its screen whatever the window.
inline engine::Size Layout(int, int) {
  return {ScreenW, ScreenH};
}

// The lane block's rectangle on the logical screen.
inline constexpr int LaneY = 700, LaneH = 100, LaneW = 150;
inline int LaneX(int lane) {
  return 75 + lane * 220;
}

// The block that shows while the probe holds Right down.
inline constexpr int HeldX = 1120, HeldY = 100, HeldW = 40;

// Paints the probe's frame onto a cleared logical screen.
inline void Paint(engine::Image& screen, int lane, bool held = false) {
  for (int y = 0; y < screen.h; ++y) {
    for (int x = 0; x < screen.w; ++x) {
      engine::Rgba c{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                     static_cast<std::uint8_t>(((x >> 8) << 5) | ((y >> 8) << 2)), 255};
      // A corner at half opacity: premultiplied, it shows as the colour over black.
      if (x < 64 && y < 64) c = engine::Rgba{100, 50, 25, 128};
      // A transparent band, left black by the clearing.
      if (y >= ScreenH - 16) c = engine::Rgba{};
      screen.At(x, y) = c;
    }
  }
  for (int y = LaneY; y < LaneY + LaneH; ++y) {
    for (int x = LaneX(lane); x < LaneX(lane) + LaneW; ++x) screen.At(x, y) = {255, 255, 255, 255};
  }
  if (!held) return;
  for (int y = HeldY; y < HeldY + HeldW; ++y) {
    for (int x = HeldX; x < HeldX + HeldW; ++x) screen.At(x, y) = {255, 255, 255, 255};
  }
}

// The probe's frames, each painted once and copied onto the screen whenever it shows.
struct Frames {
  std::array<engine::Image, 2 * Lanes> painted;

  void Show(engine::Image& screen, int lane, bool held) {
    engine::Image& p = painted[static_cast<std::size_t>(lane * 2 + held)];
    if (p.w != screen.w || p.h != screen.h) {
      p = engine::NewImage(screen.w, screen.h);
      Paint(p, lane, held);
    }
    screen.pixels = p.pixels;
  }
};

}  // namespace probe
