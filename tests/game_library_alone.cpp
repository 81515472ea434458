// The game's library as another program would take it, alone: the built-in assets loaded, a
// game started and played for a minute of ticks, each drawn onto the kept screen. It links
// only pomalune_game, so what it needs at run time (game_library_alone_test.sh) is what the library
// drags in, and no window system may be among it.
#include <cstdio>

#include "engine/pixels/compose.h"
#include "lib/assets.h"
#include "lib/config.h"
#include "lib/replay.h"

int main() {
  auto assets = pomalune::LoadBuiltInAssets();
  if (!assets) {
    std::fprintf(stderr, "%s\n", assets.error().message.c_str());
    return 1;
  }
  pomalune::Replay replay(pomalune::NewGame(*assets), 1);
  engine::Compositor screen;
  for (int tick = 0; tick < 3600; ++tick) {
    auto ticked = tick == 0 ? replay.Tap(engine::Key::Space) : replay.Tick();
    if (!ticked) {
      std::fprintf(stderr, "%s\n", ticked.error().message.c_str());
      return 1;
    }
    replay.game.Draw(screen.BeginFrame(pomalune::ScreenW, pomalune::ScreenH));
    screen.EndFrame();
  }
  return 0;
}
