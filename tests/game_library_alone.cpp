// The game's library as another program would take it, alone: the built-in assets loaded, a
// game started and played for a minute of ticks, each drawn onto the kept screen. It links
// only pomalune_game, so what it needs at run time (game_library_alone_test.sh) is what the library
// drags in, and no window system may be among it.
#include <cstdio>

#include "builtin/builtin.h"
#include "engine/base/bundle.h"
#include "engine/base/random.h"
#include "engine/input/keyboard.h"
#include "engine/pixels/compose.h"
#include "lib/assets.h"
#include "lib/config.h"
#include "lib/game.h"

int main() {
  const engine::MemoryFS fs = pomalune::BuiltInAssets();
  auto assets = pomalune::LoadAssets(fs);
  if (!assets) {
    std::fprintf(stderr, "%s\n", assets.error().message.c_str());
    return 1;
  }
  pomalune::Game game = pomalune::NewGame(*assets);
  engine::SeedSharedRandom(1);
  engine::Keyboard keys;
  engine::Compositor screen;
  keys.Press(static_cast<int>(engine::Key::Space));
  for (int tick = 0; tick < 3600; ++tick) {
    keys.BeginTick();
    if (auto updated = game.Update(keys); !updated) {
      std::fprintf(stderr, "%s\n", updated.error().message.c_str());
      return 1;
    }
    keys.Release(static_cast<int>(engine::Key::Space));
    game.Draw(screen.BeginFrame(pomalune::ScreenW, pomalune::ScreenH));
    screen.EndFrame();
  }
  return 0;
}
