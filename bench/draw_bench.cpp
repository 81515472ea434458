// How long a frame's drawing takes: each LCD screen, the whole 1200 x 896 frame, the HUD.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/play_frames.h"
#include "builtin/builtin.h"
#include "engine/base/bundle.h"
#include "engine/pixels/image.h"
#include "lib/assets.h"
#include "lib/config.h"
#include "lib/game.h"
#include "lib/scene.h"

namespace {

using namespace pomalune;

// The real pictures and face, loaded once.
const Assets& BenchAssets() {
  static const Assets assets = [] {
    const engine::MemoryFS bundle = pomalune::BuiltInAssets();
    auto loaded = LoadAssets(bundle);
    if (!loaded) std::abort();
    return std::move(*loaded);
  }();
  return assets;
}

// A game in play with three rabbits on the road, two misses and a blinking scooter.
Game Busy() {
  Game g = NewGame(BenchAssets());
  g.state = StatePlay;
  g.score = 123;
  g.miss = 2;
  g.flash = 5;
  g.frame = 4;
  g.rabbits = {{0, 0.8, 0.01}, {3, 0.2, 0.01}, {2, 0.5, 0.01}};
  return g;
}

void BM_DrawPlay(benchmark::State& state) {
  Game g = Busy();
  for (auto _ : state) {
    g.drawPlay(g.lcd);
    benchmark::DoNotOptimize(g.lcd.pixels.data());
  }
}
BENCHMARK(BM_DrawPlay);

void BM_DrawTitle(benchmark::State& state) {
  Game g = NewGame(BenchAssets());
  for (auto _ : state) {
    g.drawTitle(g.lcd);
    benchmark::DoNotOptimize(g.lcd.pixels.data());
    g.frame = (g.frame + 1) % 450;
  }
}
BENCHMARK(BM_DrawTitle);

void BM_DrawOver(benchmark::State& state) {
  Game g = Busy();
  g.state = StateOver;
  g.miss = 3;
  for (auto _ : state) {
    g.drawOver(g.lcd);
    benchmark::DoNotOptimize(g.lcd.pixels.data());
  }
}
BENCHMARK(BM_DrawOver);

// A frame in play as the window makes it: one tick, then the whole Draw onto the kept screen,
// and the changed parts copied out as they are uploaded.
void BM_Frame(benchmark::State& state) {
  static bench::PlayFrames play;
  for (auto _ : state) {
    play.Frame();
    benchmark::DoNotOptimize(play.texture.pixels.data());
  }
}
BENCHMARK(BM_Frame);

// The whole Draw onto a cleared screen, drawn whole: artwork, the LCD painted for play, the
// LCD enlarged onto the screen.
void BM_GameDrawWhole(benchmark::State& state) {
  Game g = Busy();
  engine::Image screen = engine::NewImage(ScreenW, ScreenH);
  for (auto _ : state) {
    engine::Fill(screen, {});  // the engine clears the screen before each frame
    g.Draw(screen);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
}
BENCHMARK(BM_GameDrawWhole);

void BM_DrawHud(benchmark::State& state) {
  const Assets& a = BenchAssets();
  engine::Image lcd = engine::NewImage(LcdW, LcdH);
  std::int64_t score = 0;
  for (auto _ : state) {
    drawHud(lcd, a.HudFont, score, 3);
    score = (score + 1) % 1000;
    benchmark::DoNotOptimize(lcd.pixels.data());
  }
}
BENCHMARK(BM_DrawHud);

}  // namespace
