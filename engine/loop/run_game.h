// The window and the game loop, the same interface on every platform. The settings are
// recorded first; RunGame opens the window with them and drives the game's three callbacks,
// one at a time, until the window closes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/size.h"
#include "engine/input/input.h"
#include "engine/input/keyboard.h"
#include "engine/pixels/image.h"

namespace engine {

struct WindowSettings {
  // The initial size in device-independent pixels; the window takes it times the desktop's
  // content scale.
  int width = 640;
  int height = 480;
  std::string title;
  bool resizable = false;
  // The window's icon as a PNG file's bytes, which must outlive RunGame; empty leaves the
  // window manager's default.
  std::span<const std::uint8_t> iconPng;
  // The regions of the logical screen that a press of the mouse, a finger or a pen holds a key
  // in, as a key of the keyboard would be held.
  std::vector<PressRegion> pressRegions;
  // The rectangle of the logical screen that a small window may show alone, enlarged: the
  // part that must be seen to play. Empty for none; only the page offers it, and the web
  // build writes it into the page's style (tools/page_css).
  PixelRect closeUp;
};

struct GameCallbacks {
  // One tick, 60 times a second, with the keyboard as of this tick. An error ends the loop.
  std::function<Status(const Keyboard&)> update;
  // One displayed frame onto the logical screen, cleared to transparent black before. The
  // screen is kept between frames and only what changed is uploaded (engine/pixels/compose.h):
  // a frame that draws images onto it must leave its pixels to the engine, and one that
  // writes them itself after a frame that drew images finds that frame there.
  std::function<void(Image& screen)> draw;
  // The logical screen's size for a window of the given size.
  std::function<Size(int outsideWidth, int outsideHeight)> layout;
};

// Opens the window and runs the loop on the calling thread. It returns when the window is
// closed (or the process is asked to stop), with an error when the icon does not decode, the
// window cannot be opened, the display fails or `update` reports one.
Status RunGame(const GameCallbacks& game, const WindowSettings& settings);

}  // namespace engine
