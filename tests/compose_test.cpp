// The kept screen: frame after frame, what the window would show from the compositor's
// uploads is exactly the screen drawn whole onto a cleared image, while a frame in play
// uploads only a part of the LCD.
#include "engine/pixels/compose.h"
#include "builtin/builtin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/bundle.h"
#include "engine/base/random.h"
#include "engine/pixels/raster.h"
#include "lib/config.h"
#include "tests/driver.h"

namespace {

using engine::Compositor;
using engine::Image;
using engine::PixelRect;
using engine::Rgba;
using pomalune::testing::Driver;

using DrawFn = std::function<void(Image& screen)>;

// The window's side: a texture that holds only what was uploaded into it.
struct Window {
  Compositor compositor;
  Image texture;
  std::int64_t uploaded = 0;  // pixels uploaded by the last frame
  PixelRect reach;            // the union of the last frame's uploads

  // Fills the texture with a colour no frame draws, as a lost texture would hold anything.
  void Lose() {
    compositor.Forget();
    std::fill(texture.pixels.begin(), texture.pixels.end(), Rgba{1, 2, 3, 4});
  }

  void Frame(int w, int h, const DrawFn& draw) {
    if (texture.w != w || texture.h != h) {
      texture = engine::NewImage(w, h);
      Lose();
    }
    draw(compositor.BeginFrame(w, h));
    const Image& s = compositor.Screen();
    uploaded = 0;
    reach = {};
    for (const PixelRect& r : compositor.EndFrame()) {
      ASSERT_FALSE(r.Empty());
      ASSERT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= w && r.y1 <= h);
      for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) texture.At(x, y) = s.At(x, y);
      }
      uploaded += r.Area();
      reach = reach.Empty() ? r
                            : PixelRect{std::min(reach.x0, r.x0), std::min(reach.y0, r.y0),
                                        std::max(reach.x1, r.x1), std::max(reach.y1, r.y1)};
    }
  }
};

// The screen as the full path draws it: a cleared image, drawn whole.
Image Whole(int w, int h, const DrawFn& draw) {
  Image s = engine::NewImage(w, h);
  draw(s);
  return s;
}

// The first pixel where two screens differ, or "" when they agree.
std::string FirstDifference(const Image& a, const Image& b) {
  if (a.w != b.w || a.h != b.h) return "sizes differ";
  for (int y = 0; y < a.h; ++y) {
    for (int x = 0; x < a.w; ++x) {
      if (!(a.At(x, y) == b.At(x, y))) return std::to_string(x) + "," + std::to_string(y);
    }
  }
  return "";
}

struct Kept : ::testing::Test {
  engine::MemoryFS fs = pomalune::BuiltInAssets();
  Driver d;
  Window window;

  void SetUp() override {
    auto a = pomalune::LoadAssets(fs);
    ASSERT_TRUE(a.has_value());
    d.assets = std::move(*a);
    d.game = pomalune::NewGame(d.assets);
    engine::SeedSharedRandom(7);
  }
  // One displayed frame of `draw` at w x h, checked against the full path.
  void Show(const DrawFn& draw, int w = pomalune::ScreenW, int h = pomalune::ScreenH) {
    const Image want = Whole(w, h, draw);
    window.Frame(w, h, draw);
    ASSERT_EQ(FirstDifference(window.texture, want), "") << "frame at tick " << d.game.frame;
  }
  void ShowGame(int w = pomalune::ScreenW, int h = pomalune::ScreenH) {
    Show([&](Image& s) { d.game.Draw(s); }, w, h);
  }
  // The LCD's rectangle on the screen.
  PixelRect Lcd() const {
    return engine::DrawnRect(window.compositor.Screen(), d.game.lcd,
                             {pomalune::LcdScale, pomalune::LcdDrawX, pomalune::LcdDrawY});
  }
};

TEST_F(Kept, AGameFromTitleThroughPlayToGameOverShowsWhatTheFullPathDraws) {
  // Title: the attract animation, some frames with no tick between them.
  for (int i = 0; i < 90; ++i) {
    if (i % 5 != 0) d.Tick();
    ASSERT_NO_FATAL_FAILURE(ShowGame());
  }
  d.Start();
  std::int64_t playFrames = 0, partial = 0;
  // Play, steering back and forth, until the third miss ends it.
  for (int i = 0; d.game.state != pomalune::StateOver && i < 20000; ++i) {
    if (i == 400) d.game.miss = 2;  // the next miss ends the game
    if (i % 37 == 0) d.Tap(i % 74 == 0 ? engine::Key::Left : engine::Key::Right);
    d.Tick();
    if (i % 3 == 0 || i < 400) {
      ASSERT_NO_FATAL_FAILURE(ShowGame());
      ++playFrames;
      const PixelRect lcd = Lcd();
      if (window.uploaded < lcd.Area() / 2) ++partial;
      // Nothing outside the LCD ever changes in play.
      if (i > 0) {
        ASSERT_TRUE(window.reach.Empty() ||
                    (window.reach.x0 >= lcd.x0 && window.reach.y0 >= lcd.y0 &&
                     window.reach.x1 <= lcd.x1 && window.reach.y1 <= lcd.y1));
      }
    }
  }
  ASSERT_EQ(d.game.state, pomalune::StateOver);
  // Most play frames upload less than half of the LCD.
  EXPECT_GT(partial, playFrames * 3 / 4);
  // Game over, its blinking line, then a new game.
  for (int i = 0; i < 70; ++i) {
    d.Tick();
    ASSERT_NO_FATAL_FAILURE(ShowGame());
  }
  d.Start();
  for (int i = 0; i < 20; ++i) {
    d.Tick();
    ASSERT_NO_FATAL_FAILURE(ShowGame());
  }
}

TEST_F(Kept, AResizedOrLostScreenIsShownWholeAgain) {
  d.Start();
  for (int i = 0; i < 10; ++i) {
    d.Tick();
    ASSERT_NO_FATAL_FAILURE(ShowGame());
  }
  // A smaller logical screen, then the game's own size again.
  ASSERT_NO_FATAL_FAILURE(ShowGame(600, 448));
  d.Tick();
  ASSERT_NO_FATAL_FAILURE(ShowGame(600, 448));
  d.Tick();
  ASSERT_NO_FATAL_FAILURE(ShowGame());
  EXPECT_EQ(window.uploaded, std::int64_t{pomalune::ScreenW} * pomalune::ScreenH);
  // The texture's contents lost, as a window system may lose them.
  window.Lose();
  ASSERT_NO_FATAL_FAILURE(ShowGame());
  d.Tick();
  ASSERT_NO_FATAL_FAILURE(ShowGame());
}

// Frames that leave the game's pattern, each between frames of the game.
TEST_F(Kept, FramesThatDrawOtherwiseShowWhatTheFullPathDraws) {
  const auto game = [&](Image& s) { d.game.Draw(s); };
  const engine::Transform atLcd{pomalune::LcdScale, pomalune::LcdDrawX, pomalune::LcdDrawY};
  Image half = engine::NewImage(40, 30);
  engine::Fill(half, {200, 10, 10, 128});
  Image large = d.assets.Scooter;  // more pixels than are compared one by one
  const struct Case {
    const char* name;
    DrawFn draw;
  } cases[] = {
      {"every pixel written directly",
       [](Image& s) {
         for (int y = 0; y < s.h; ++y) {
           for (int x = 0; x < s.w; ++x) s.At(x, y) = {static_cast<std::uint8_t>(x), 9, 9, 255};
         }
       }},
      {"a shape after the LCD",
       [&](Image& s) {
         game(s);
         engine::FillRect(s, 500, 300, 80, 60, {0, 0, 255, 255});
       }},
      {"a translucent image over the LCD's edge",
       [&](Image& s) {
         game(s);
         engine::DrawImage(s, half, {3, 300, 230});
       }},
      {"the LCD drawn twice, overlapping",
       [&](Image& s) {
         game(s);
         engine::DrawImage(s, d.game.lcd, {1, 400, 300});
       }},
      {"the LCD moved",
       [&](Image& s) {
         engine::DrawImage(s, d.assets.Bg, {});
         engine::DrawImage(s, d.game.lcd, {atLcd.scale, atLcd.tx + 1, atLcd.ty});
       }},
      {"the artwork changed",
       [&](Image& s) {
         d.assets.Bg.At(600, 100) = {1, 1, 1, 255};
         d.assets.Bg.Changed();
         game(s);
       }},
      {"a large image changed after the LCD",
       [&](Image& s) {
         game(s);
         engine::FillRect(large, 0, 0, 498, static_cast<float>(d.game.frame % 700),
                          {0, 90, 0, 255});
         engine::DrawImage(s, large, {0.3, 50, 50});
       }},
      {"the screen read while drawn",
       [&](Image& s) {
         game(s);
         Image copy = engine::NewImage(s.w, s.h);
         engine::DrawImage(copy, s, {});
         engine::DrawImage(s, copy, {0.5, 0, 0});
       }},
  };
  d.Start();
  for (int round = 0; round < 3; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      for (int i = 0; i < 3; ++i) {
        d.Tick();
        ASSERT_NO_FATAL_FAILURE(Show(c.draw));
      }
      d.Tick();
      ASSERT_NO_FATAL_FAILURE(Show(game));
      d.Tick();
      ASSERT_NO_FATAL_FAILURE(Show(game));
    }
  }
}

// A frame that draws no image onto the screen gets the screen as the last frame left it, and
// the frame after it a cleared one.
TEST_F(Kept, AfterAFrameWithoutImagesTheScreenStartsCleared) {
  const DrawFn some = [](Image& s) { s.At(5, 5) = {9, 9, 9, 255}; };
  ASSERT_NO_FATAL_FAILURE(ShowGame());
  window.Frame(pomalune::ScreenW, pomalune::ScreenH, some);
  EXPECT_EQ(window.texture.At(700, 100), d.assets.Bg.At(700, 100));
  EXPECT_EQ(window.texture.At(5, 5), (Rgba{9, 9, 9, 255}));
  ASSERT_NO_FATAL_FAILURE(Show(some));
  ASSERT_NO_FATAL_FAILURE(Show([](Image&) {}));
  ASSERT_NO_FATAL_FAILURE(ShowGame());
}

}  // namespace
