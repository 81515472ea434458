/*
 * Connects the game to the engine's loop: one function fills in the window's settings, the other
 * wraps the game's methods as callbacks.
 */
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
  // Each region presses Space, the key the title and game-over screens name for starting.
  for (const engine::PixelRect& r : {StartButton, SelectButton, RedButton, LcdArea}) {
    window.pressRegions.push_back({r, engine::Key::Space});
  }
  return window;
}

engine::GameCallbacks LoopCallbacks(Game& game) {
  return {
      .update = [&game](const engine::Keyboard& keys) { return game.Update(keys); },
      .draw = [&game](engine::Image& screen) { game.Draw(screen); },
      .layout = [&game](int w, int h) { return game.Layout(w, h); },
  };
}

}  // namespace pomalune
