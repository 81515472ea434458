// How long the window's rescale of a play frame's changed rectangles takes at 2560 x 1911,
// where the sharp filter enlarges the screen 2.133 times: the changed rectangles of 240
// frames of play, each rescaled from the screen as the last of them left it; an item is one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/play_frames.h"
#include "engine/pixels/rescale.h"

namespace {

using namespace pomalune;

void BM_RescalePlayChanges(benchmark::State& state) {
  bench::PlayFrames play;
  std::vector<std::vector<engine::PixelRect>> frames;
  for (int i = 0; i < 240; ++i) {
    play.Tick();
    play.game.Draw(play.screen.BeginFrame(ScreenW, ScreenH));
    const auto changed = play.screen.EndFrame();
    frames.emplace_back(changed.begin(), changed.end());
  }
  const engine::Image& screen = play.screen.Screen();
  const int w = 2560, h = 1911;
  std::vector<std::uint32_t> window(static_cast<std::size_t>(w) * h);
  const engine::Picture picture{window.data(), w, h, w * 4, {16, 8, 0, 0}};
  engine::Rescaler rescaler;
  rescaler.Fit(ScreenW, ScreenH, w, h);
  rescaler.DrawWhole(screen, picture);
  for (auto _ : state) {
    for (const auto& changed : frames) {
      benchmark::DoNotOptimize(rescaler.Draw(screen, changed, picture).size());
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(frames.size()));
}
BENCHMARK(BM_RescalePlayChanges);

}  // namespace
