// The window and the game loop, the same interface on every platform. The settings are
// recorded first; RunGame opens the window with them and drives the game's three callbacks,
// one at a time, until the window closes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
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

// Called once, from inside the window system, when the display goes away under a running game
// (the X server stops, the connection breaks, the window is destroyed by another program) or
// refuses one of its requests, or when a display takes the connection at start and does not
// answer. That last is told from a signal handler, while the program waits on the display: the
// handler must take no memory from the heap. It must end the process; if it returns, the
// process ends with status 1.
using DisplayLostHandler = void (*)(const Error& why);

// Installs `handler` for every connection of this process to the display; only the latest is
// kept. Where there is no display connection to lose (a web page), it does nothing.
void OnDisplayLost(DisplayLostHandler handler);

// Shows a fatal error's `message` where the player may not see standard error, after its log
// line has gone there: a Windows program started from its icon has no console, so there the
// message also goes into a message box titled `title`. Elsewhere standard error is seen or
// kept, and this does nothing. It takes no memory from the heap, so it can still tell that
// memory ran out.
void ShowStop(std::string_view title, std::string_view message);

// Where a stop's log line is written: standard error as the program started with it. The
// engine keeps what libraries print while it tries something that may fail, and a fatal line
// written meanwhile must still be seen; the first call, at start-up, takes a copy of it.
int StopLineFd();

}  // namespace engine
