// The shipped game held still on its title screen at tick 10, for the browser tests: the same
// picture in every frame, the one the screenshot tool draws as "title". It reads no keys.
#include <cstdio>

#include "engine/bundle.h"
#include "engine/window.h"
#include "lib/assets.h"
#include "lib/game.h"

namespace {

constexpr std::int64_t StillFrame = 10;

}  // namespace

int main() {
  const engine::MemoryFS assetsFS = engine::BuiltInAssets();
  auto assets = pomalune::LoadAssets(assetsFS);
  if (!assets) {
    std::fprintf(stderr, "%s\n", assets.error().message.c_str());
    return 1;
  }
  pomalune::Game game = pomalune::NewGame(*assets);
  engine::Keyboard idle;
  const engine::GameCallbacks callbacks{
      .update = [&](const engine::Keyboard&) -> engine::Status {
        if (game.frame >= StillFrame) return {};
        idle.BeginTick();
        return game.Update(idle);
      },
      .draw = [&](engine::Image& screen) { game.Draw(screen); },
      .layout = [&](int w, int h) { return game.Layout(w, h); },
  };
  engine::WindowSettings window;
  window.title = "Pomalune";
  if (auto ran = engine::RunGame(callbacks, window); !ran) {
    std::fprintf(stderr, "%s\n", ran.error().message.c_str());
    return 1;
  }
  return 0;
}
