// How long the game's own work takes per tick and per frame.
#include <benchmark/benchmark.h>

#include "engine/base/random.h"
#include "engine/input/keyboard.h"
#include "lib/game.h"

namespace {

using namespace pomalune;

// A play tick with three rabbits on the road, the most the rules ever hold.
void BM_UpdatePlay(benchmark::State& state) {
  engine::SeedSharedRandom(1);
  Assets assets;
  Game g = NewGame(assets);
  engine::Keyboard keys;
  g.state = StatePlay;
  for (auto _ : state) {
    // Keep three rabbits on the road, none arriving, none spawned.
    if (g.rabbits.size() < 3) g.rabbits.assign({{0, 0.1, 0.001}, {1, 0.3, 0.001}, {3, 0.5, 0.001}});
    for (Rabbit& r : g.rabbits) r.T = r.T >= 0.9 ? 0.1 : r.T;
    g.spawnTimer = 0;
    keys.BeginTick();
    benchmark::DoNotOptimize(g.Update(keys));
  }
}
BENCHMARK(BM_UpdatePlay);

}  // namespace

BENCHMARK_MAIN();
