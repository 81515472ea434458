#include "lib/window.h"

#include "builtin/builtin.h"
#include "lib/config.h"

namespace pomalune {

engine::WindowSettings GameWindow() {
  engine::WindowSettings window;
  window.width = WindowW;
  window.height = WindowH;
  window.title = GameTitle;
  window.resizable = true;
  window.iconPng = BuiltInIcon();
  for (const engine::PixelRect& r : {StartButton, SelectButton, RedButton, LcdArea}) {
    window.pressRegions.push_back({r, engine::Key::Space});
  }
  return window;
}

}  // namespace pomalune
