// A game in play driven as the window drives it: one tick of its replay, then one frame drawn
// onto the kept screen and its changed parts copied out, as the window uploads them.
// Repeatable: the replay is seeded and the game never ends.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/input/keyboard.h"
#include "engine/pixels/compose.h"
#include "lib/assets.h"
#include "lib/config.h"
#include "lib/game.h"
#include "lib/replay.h"

namespace pomalune::bench {

// The built-in assets, or an end to the benchmark; loaded before the replay that plays them.
struct BuiltIn {
  Assets assets = [] {
    auto a = LoadBuiltInAssets();
    if (!a) std::abort();
    return std::move(*a);
  }();
};

struct PlayFrames : BuiltIn, Replay {
  engine::Compositor screen;
  engine::Image texture = engine::NewImage(ScreenW, ScreenH);  // what the uploads would fill
  std::int64_t uploaded = 0;                                   // pixels, all frames so far

  PlayFrames() : Replay(NewGame(assets), 1) {
    keys.Press(static_cast<int>(engine::Key::Space));
    Tick();
    keys.Release(static_cast<int>(engine::Key::Space));
    // Far enough in for rabbits on the road, steering now and then.
    for (int i = 0; i < 600; ++i) Frame();
  }
  PlayFrames(const PlayFrames&) = delete;

  void Tick() {
    // The player sways between lanes; two misses at most, so that play goes on.
    const std::int64_t f = game.frame % 240;
    if (f == 0) keys.Press(static_cast<int>(engine::Key::Left));
    if (f == 30) keys.Release(static_cast<int>(engine::Key::Left));
    if (f == 120) keys.Press(static_cast<int>(engine::Key::Right));
    if (f == 150) keys.Release(static_cast<int>(engine::Key::Right));
    (void)Replay::Tick();
    game.miss = std::min<std::int64_t>(game.miss, 2);
  }
  void Draw() {
    game.Draw(screen.BeginFrame(ScreenW, ScreenH));
    const engine::Image& s = screen.Screen();
    for (const engine::PixelRect& r : screen.EndFrame()) {
      for (int y = r.y0; y < r.y1; ++y) {
        std::memcpy(&texture.At(r.x0, y), &s.At(r.x0, y), sizeof(engine::Rgba) * (r.x1 - r.x0));
      }
      uploaded += r.Area();
    }
  }
  void Frame() {
    Tick();
    Draw();
  }
};

}  // namespace pomalune::bench
