// The screenshot tool's scripted game of seed 7 played in the page, a step per tick of the
// loop: 10 ticks of the title, a tap of Space, 298 ticks of play. It stops after its first
// POMALUNE_PAGE_STEPS steps and holds that frame still: 10 for the tool's "title", all 309
// for its "play". It reads no keys.
#include <cstdint>
#include <cstdio>

#include "engine/loop/run_game.h"
#include "lib/assets.h"
#include "lib/window.h"
#include "tools/screenshot/scripted.h"

namespace {

constexpr std::uint64_t Seed = 7;
constexpr std::int64_t PlayTicks = 298;
constexpr std::int64_t Steps = POMALUNE_PAGE_STEPS;

}  // namespace

int main() {
  auto assets = pomalune::LoadBuiltInAssets();
  if (!assets) {
    std::fprintf(stderr, "%s\n", assets.error().message.c_str());
    return 1;
  }
  pomalune::tools::PlayScript script(*assets, Seed, PlayTicks);
  std::int64_t done = 0;
  engine::GameCallbacks callbacks = pomalune::LoopCallbacks(script.game());
  callbacks.update = [&](const engine::Keyboard&) -> engine::Status {
    if (done < Steps && script.Step()) ++done;
    return {};
  };
  engine::WindowSettings window;
  window.title = "Pomalune";
  return engine::RunGame(callbacks, window) ? 0 : 1;
}
