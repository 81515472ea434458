// The window tests' probe picture in a page: a block in one of five lanes, moved by each press
// of Left or Right, and a block that shows while Right is held. The browser tests read the
// keyboard's state off it, and off Module.probe: for Left, Right and Space, the presses so far
// and the ticks each has been held, as the game's ticks see them.
#include <emscripten.h>

#include "engine/loop/run_game.h"
#include "tests/window/probe_picture.h"

// clang-format off
// One tick's keys into Module.probe: whether Left, Right and Space were just pressed, and the
// ticks each has been held.
EM_JS(void, probeTick, (int left, int right, int space, int heldLeft, int heldRight, int heldSpace), {
  var p = Module.probe || (Module.probe = {ticks : 0, presses : [ 0, 0, 0 ], held : [ 0, 0, 0 ]});
  p.ticks++;
  p.presses[0] += left;
  p.presses[1] += right;
  p.presses[2] += space;
  p.held = [ heldLeft, heldRight, heldSpace ];
});
// clang-format on

int main() {
  int lane = 2;
  bool held = false;
  probe::Frames pictures;
  const engine::GameCallbacks game{
      .update = [&](const engine::Keyboard& keys) -> engine::Status {
        if (keys.JustPressed(engine::Key::Left) && lane > 0) --lane;
        if (keys.JustPressed(engine::Key::Right) && lane < probe::Lanes - 1) ++lane;
        held = keys.Duration(engine::Key::Right) > 0;
        using engine::Key;
        probeTick(keys.JustPressed(Key::Left), keys.JustPressed(Key::Right),
                  keys.JustPressed(Key::Space), static_cast<int>(keys.Duration(Key::Left)),
                  static_cast<int>(keys.Duration(Key::Right)),
                  static_cast<int>(keys.Duration(Key::Space)));
        return {};
      },
      .draw = [&](engine::Image& screen) { pictures.Show(screen, lane, held); },
      .layout = probe::Layout,
  };
  engine::WindowSettings settings;
  settings.title = "Probe";
  return engine::RunGame(game, settings) ? 0 : 1;
}
