// The game exactly as the shipped program runs it, through the same loop, with counts
// written to standard error for scripts/bench (bench/loop_stats.h), and a line
//   state N
// whenever the game's state changes (1 play, 2 game over). The shipped program prints nothing.
#include <cstdio>

#include "bench/loop_stats.h"
#include "builtin/builtin.h"
#include "engine/base/bundle.h"
#include "engine/loop/run_game.h"
#include "lib/assets.h"
#include "lib/game.h"
#include "lib/window.h"

namespace {

const engine::MemoryFS assetsFS = pomalune::BuiltInAssets();

}  // namespace

int main() {
  pomalune::bench::LoopStats stats;
  auto assets = pomalune::LoadAssets(assetsFS);
  if (!assets) {
    std::fprintf(stderr, "%s\n", assets.error().message.c_str());
    return 1;
  }
  const engine::WindowSettings window = pomalune::GameWindow();

  pomalune::Game game = pomalune::NewGame(*assets);
  // The shipped program's callbacks, each counted.
  const engine::GameCallbacks played = pomalune::LoopCallbacks(game);
  const engine::GameCallbacks callbacks{
      .update =
          [&](const engine::Keyboard& keys) {
            stats.Tick();
            const pomalune::State was = game.state;
            auto updated = played.update(keys);
            if (game.state != was)
              std::fprintf(stderr, "state %lld\n", static_cast<long long>(game.state));
            return updated;
          },
      .draw =
          [&](engine::Image& screen) {
            stats.Frame();
            played.draw(screen);
          },
      .layout =
          [&](int w, int h) {
            stats.Callback();
            return played.layout(w, h);
          },
  };
  if (auto ran = engine::RunGame(callbacks, window); !ran) {
    std::fprintf(stderr, "%s\n", ran.error().message.c_str());
    return 1;
  }
  return 0;
}
