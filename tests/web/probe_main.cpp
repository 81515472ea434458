// The window tests' probe picture in a page: a block in one of five lanes, moved by each press
// of Left or Right, and a block that shows while Right is held. The browser tests read the
// keyboard's state off it.
#include "engine/loop/run_game.h"
#include "tests/window/probe_picture.h"

int main() {
  int lane = 2;
  bool held = false;
  probe::Frames pictures;
  const engine::GameCallbacks game{
      .update = [&](const engine::Keyboard& keys) -> engine::Status {
        if (keys.JustPressed(engine::Key::Left) && lane > 0) --lane;
        if (keys.JustPressed(engine::Key::Right) && lane < probe::Lanes - 1) ++lane;
        held = keys.Duration(engine::Key::Right) > 0;
        return {};
      },
      .draw = [&](engine::Image& screen) { pictures.Show(screen, lane, held); },
      .layout =
          [](int, int) {
            return engine::Size{probe::ScreenW, probe::ScreenH};
          },
  };
  engine::WindowSettings settings;
  settings.title = "Probe";
  return engine::RunGame(game, settings) ? 0 : 1;
}
