// How long loading the assets takes at start-up: the font and the six pictures of the bundle.
#include <benchmark/benchmark.h>

#include "builtin/builtin.h"
#include "engine/base/bundle.h"
#include "lib/assets.h"

namespace {

using namespace pomalune;

void BM_LoadAssets(benchmark::State& state) {
  const engine::MemoryFS assetsFS = pomalune::BuiltInAssets();
  for (auto _ : state) {
    auto a = LoadAssets(assetsFS);
    if (!a) {
      state.SkipWithError(a.error().message.c_str());
      break;
    }
    benchmark::DoNotOptimize(a->Bg.pixels.data());
  }
}
BENCHMARK(BM_LoadAssets)->Unit(benchmark::kMillisecond);

}  // namespace
