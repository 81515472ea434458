#include "builtin/builtin.h"
#include "lib/config.h"

namespace pomalune {

namespace {

// The drawn buttons of the device artwork, with their labels and a margin for a finger, and
// the LCD, on the logical screen.
constexpr engine::PixelRect StartButton{48, 628, 129, 772};
constexpr engine::PixelRect SelectButton{160, 628, 241, 772};
constexpr engine::PixelRect RedButton{980, 641, 1109, 770};
constexpr engine::PixelRect Lcd{static_cast<int>(LcdDrawX), static_cast<int>(LcdDrawY),
                                static_cast<int>(LcdDrawX + LcdW * LcdScale) + 1,
                                static_cast<int>(LcdDrawY + LcdH * LcdScale) + 1};
// The LCD in its red frame, with a margin of the casing round the frame's shadow.
constexpr engine::PixelRect LcdFrame{279, 198, 921, 608};

}  // namespace

engine::WindowSettings GameWindow() {
  engine::WindowSettings window;
  window.width = 450;
  window.height = 336;
  window.title = GameTitle;
  window.resizable = true;
  window.iconPng = BuiltInIcon();
  // A press on any of them is a start key's.
  for (const engine::PixelRect& r : {StartButton, SelectButton, RedButton, Lcd}) {
    window.pressRegions.push_back({r, engine::Key::Space});
  }
  window.closeUp = LcdFrame;
  return window;
}

}  // namespace pomalune
