// The CPU rescaler against a plain model of the window's filters: whole pictures at every kind
// of fit, pictures kept through changes that are rescaled only where they reach, and a whole
// game at a sharp scale whose every frame equals the picture drawn whole.
#include "engine/pixels/rescale.h"
#include "builtin/builtin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/base/bundle.h"
#include "engine/base/random.h"
#include "engine/pixels/compose.h"
#include "lib/assets.h"
#include "lib/config.h"
#include "tests/driver.h"
#include "tests/filter_model.h"

namespace {

using engine::Filter;
using engine::Image;
using engine::PixelRect;
using engine::Rgba;

// A kept picture in the default layout, which is an image's own: R, G, B, A bytes.
struct Kept {
  Image pixels;
  explicit Kept(int w, int h) : pixels(engine::NewImage(w, h)) {
    // A colour no filter makes here, so that a pixel never written shows.
    std::fill(pixels.pixels.begin(), pixels.pixels.end(), Rgba{1, 254, 3, 7});
  }
  engine::Picture View() { return {pixels.pixels.data(), pixels.w, pixels.h, pixels.w * 4, {}}; }
};

// A screen with a different colour in nearly every pixel, translucent in a corner.
Image Pattern(int w, int h, std::uint32_t seed) {
  std::mt19937 bits(seed);
  Image s = engine::NewImage(w, h);
  for (Rgba& p : s.pixels) {
    const std::uint32_t v = bits();
    p = Rgba{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
             static_cast<std::uint8_t>(v >> 16), 255};
  }
  for (int y = 0; y < h / 4; ++y) {
    for (int x = 0; x < w / 4; ++x) s.At(x, y) = engine::Premultiply({200, 100, 50, 128});
  }
  return s;
}

struct Case {
  const char* name;
  int sw, sh;  // the screen
  int ww, wh;  // the window
  Filter filter;
};

// Every kind of fit, on small screens of the game's proportions and on the game's own.
const Case cases[] = {
    {"startingSize", 1200, 896, 450, 336, Filter::Linear},
    {"threeQuarters", 1200, 896, 900, 672, Filter::Linear},
    {"sharpOneAndAQuarter", 1200, 896, 1500, 1120, Filter::Sharp},
    {"pixelForPixel", 1200, 896, 1200, 896, Filter::Nearest},
    {"belowOneWithBarsLeftAndRight", 150, 112, 120, 60, Filter::Linear},
    {"belowOneWithBarsAboveAndBelow", 150, 112, 60, 120, Filter::Linear},
    {"tinyWindow", 150, 112, 3, 2, Filter::Linear},
    {"doubleWithBars", 150, 112, 320, 224, Filter::Nearest},
    {"tripleWithBarsAbove", 150, 112, 450, 400, Filter::Nearest},
    {"sharpJustAboveOne", 150, 112, 151, 113, Filter::Sharp},
    {"sharpOneAndAHalf", 150, 112, 225, 168, Filter::Sharp},
    {"sharpTwoAndAThird", 150, 112, 350, 262, Filter::Sharp},
    {"sharpWithBars", 150, 112, 400, 230, Filter::Sharp},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class Rescale : public ::testing::TestWithParam<Case> {};

TEST_P(Rescale, DrawsTheWholePictureAsTheModelWithin1) {
  const Case& c = GetParam();
  const Image screen = Pattern(c.sw, c.sh, 1);
  engine::Rescaler r;
  ASSERT_TRUE(r.Fit(c.sw, c.sh, c.ww, c.wh));
  EXPECT_EQ(r.Fitted().filter, c.filter);
  Kept kept(c.ww, c.wh);
  r.DrawWhole(screen, kept.View());
  std::string where;
  EXPECT_EQ(
      filter_model::Mismatches(kept.pixels, filter_model::Window(screen, c.ww, c.wh), 1, &where), 0)
      << where;
  EXPECT_FALSE(r.Fit(c.sw, c.sh, c.ww, c.wh)) << "the same fit again is no change";
}

TEST_P(Rescale, KeepsThePictureThroughChangesRescaledOnlyWhereTheyReach) {
  const Case& c = GetParam();
  Image screen = Pattern(c.sw, c.sh, 2);
  engine::Rescaler r;
  r.Fit(c.sw, c.sh, c.ww, c.wh);
  Kept kept(c.ww, c.wh);
  r.DrawWhole(screen, kept.View());
  std::mt19937 rng(3);
  for (int round = 0; round < 12; ++round) {
    // A few rectangles repainted, from single pixels to wide bands, some at the edges.
    std::vector<PixelRect> changed;
    for (int k = 0; k < 3; ++k) {
      const int w = 1 + static_cast<int>(rng() % (k == 2 ? c.sw : 9));
      const int h = 1 + static_cast<int>(rng() % 9);
      const int x = static_cast<int>(rng() % (c.sw - std::min(w, c.sw) + 1));
      const int y = round % 4 == 0 ? c.sh - h : static_cast<int>(rng() % (c.sh - h + 1));
      const PixelRect p{x, y, std::min(c.sw, x + w), y + h};
      for (int j = p.y0; j < p.y1; ++j) {
        for (int i = p.x0; i < p.x1; ++i) {
          screen.At(i, j) = Rgba{static_cast<std::uint8_t>(rng()), 9, 200, 255};
        }
      }
      changed.push_back(p);
    }
    const auto sent = r.Draw(screen, changed, kept.View());
    Kept whole(c.ww, c.wh);
    r.DrawWhole(screen, whole.View());
    ASSERT_EQ(kept.pixels.pixels, whole.pixels.pixels) << "round " << round;
    // What is sent lies in the window and holds every window pixel that changed.
    for (const PixelRect& s : sent) {
      ASSERT_TRUE(s.x0 >= 0 && s.y0 >= 0 && s.x1 <= c.ww && s.y1 <= c.wh);
    }
    for (const PixelRect& p : changed) {
      const PixelRect q = r.Reach(p);
      for (int y = q.y0; y < q.y1; ++y) {
        for (int x = q.x0; x < q.x1; ++x) {
          bool in = false;
          for (const PixelRect& s : sent)
            in = in || (x >= s.x0 && x < s.x1 && y >= s.y0 && y < s.y1);
          ASSERT_TRUE(in) << x << "," << y;
        }
      }
    }
  }
  EXPECT_TRUE(r.Draw(screen, {}, kept.View()).empty()) << "no change sends nothing";
}

// The picture drawn piece by piece into small separate buffers, as a window sends it through a
// small one: bands, odd columns and single pixels, bars included, each exactly the whole's.
TEST_P(Rescale, DrawsAnyAreaIntoABufferOfItsOwnAsTheWholePicture) {
  const Case& c = GetParam();
  const Image screen = Pattern(c.sw, c.sh, 4);
  engine::Rescaler r;
  r.Fit(c.sw, c.sh, c.ww, c.wh);
  Kept whole(c.ww, c.wh);
  r.DrawWhole(screen, whole.View());
  Kept pieces(c.ww, c.wh);
  const int bandW = std::max(1, c.ww / 3 + 1), bandH = std::max(1, c.wh / 7 + 1);
  for (int y = 0; y < c.wh; y += bandH) {
    for (int x = 0; x < c.ww; x += bandW) {
      const PixelRect area{x, y, std::min(c.ww, x + bandW), std::min(c.wh, y + bandH)};
      const int w = area.x1 - area.x0, h = area.y1 - area.y0;
      // A row longer than the area's, so that a row's start is found by its pitch.
      std::vector<Rgba> buffer(static_cast<std::size_t>(w + 3) * h, Rgba{1, 254, 3, 7});
      r.DrawArea(screen, {buffer.data(), w, h, (w + 3) * 4, {}, area.x0, area.y0}, area);
      for (int j = 0; j < h; ++j) {
        const auto from = buffer.begin() + j * (w + 3);
        std::copy(from, from + w, &pieces.pixels.At(area.x0, area.y0 + j));
      }
    }
  }
  EXPECT_EQ(pieces.pixels.pixels, whole.pixels.pixels);
  // An empty area draws nothing.
  r.DrawArea(screen, {nullptr, 0, 0, 0, {}, 0, 0}, {5, 5, 5, 9});
}

INSTANTIATE_TEST_SUITE_P(Fits, Rescale, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A changed screen pixel reaches the window pixels that sample it: the block it is enlarged to
// at a whole scale, the pixels either side of it where it is smoothed.
TEST(RescaleReach, OnePixelReachesItsFootprint) {
  struct Reach {
    const char* name;
    int ww, wh;
    PixelRect want;  // for screen pixel (10, 20) of a 150 x 112 screen
  };
  for (const Reach c : {Reach{"double", 300, 224, {20, 40, 22, 42}},
                        Reach{"doubleWithBars", 320, 224, {30, 40, 32, 42}},
                        Reach{"sharpOneAndAHalf", 225, 168, {15, 30, 17, 32}},
                        Reach{"half", 75, 56, {5, 10, 6, 11}}}) {
    SCOPED_TRACE(c.name);
    engine::Rescaler r;
    r.Fit(150, 112, c.ww, c.wh);
    EXPECT_EQ(r.Reach({10, 20, 11, 21}), c.want);
  }
  engine::Rescaler empty;
  empty.Fit(150, 112, 0, 0);
  EXPECT_TRUE(empty.Reach({10, 20, 11, 21}).Empty());
}

// A close-up fits a rectangle of the screen as if it were the whole screen: the same picture
// as that rectangle cut out and rescaled whole, at every filter, kept through changes of which
// only those inside it reach the window.
TEST(RescaleSource, ARectangleIsRescaledAsTheWholeScreenItCutsOut) {
  const Image screen = Pattern(150, 112, 5);
  const PixelRect source{31, 17, 119, 81};
  Image cut = engine::NewImage(source.x1 - source.x0, source.y1 - source.y0);
  for (int y = 0; y < cut.h; ++y) {
    for (int x = 0; x < cut.w; ++x) cut.At(x, y) = screen.At(source.x0 + x, source.y0 + y);
  }
  struct Window {
    const char* name;
    int ww, wh;
    Filter filter;
  };
  for (const Window c :
       {Window{"belowOne", 60, 50, Filter::Linear}, Window{"double", 176, 140, Filter::Nearest},
        Window{"sharpWithBars", 300, 150, Filter::Sharp}}) {
    SCOPED_TRACE(c.name);
    engine::Rescaler part, whole;
    ASSERT_TRUE(part.Fit(screen.w, screen.h, c.ww, c.wh, source));
    whole.Fit(cut.w, cut.h, c.ww, c.wh);
    EXPECT_EQ(part.Fitted().filter, c.filter);
    Kept got(c.ww, c.wh), want(c.ww, c.wh);
    part.DrawWhole(screen, got.View());
    whole.DrawWhole(cut, want.View());
    EXPECT_EQ(got.pixels.pixels, want.pixels.pixels);
    EXPECT_FALSE(part.Fit(screen.w, screen.h, c.ww, c.wh, source)) << "the same close-up";
    EXPECT_TRUE(part.Reach({0, 0, source.x0, screen.h}).Empty()) << "a change left of it";
    EXPECT_TRUE(part.Reach({0, source.y1, screen.w, screen.h}).Empty()) << "one below it";
    EXPECT_EQ(part.Reach({source.x0 + 5, source.y0 + 7, source.x0 + 6, source.y0 + 8}),
              whole.Reach({5, 7, 6, 8}));
  }
  // The whole screen again is a new fit; an empty rectangle, or one wholly outside, is the
  // whole screen.
  engine::Rescaler r;
  r.Fit(screen.w, screen.h, 60, 50, source);
  EXPECT_TRUE(r.Fit(screen.w, screen.h, 60, 50));
  EXPECT_FALSE(r.Fit(screen.w, screen.h, 60, 50, {200, 200, 300, 300}));
}

// The channels go where the layout puts them: an X window's visual takes blue in its low byte.
TEST(RescaleLayout, PacksEachChannelWhereTheLayoutSays) {
  Image screen = engine::NewImage(4, 3);
  engine::Fill(screen, {10, 20, 30, 255});
  std::vector<std::uint32_t> pixels(8 * 6, 0xdeadbeef);
  engine::Rescaler r;
  r.Fit(4, 3, 8, 6);
  r.DrawWhole(screen, {pixels.data(), 8, 6, 8 * 4, {16, 8, 0, 0}});
  for (const std::uint32_t p : pixels) ASSERT_EQ(p, 0x000a141eu);
}

// The game played from the title through a game over into a new one, at a sharp scale, kept
// by the compositor and the rescaler together: every frame's picture equals the frame drawn
// onto a cleared screen and rescaled whole.
TEST(RescaleGame, EveryFrameOfASessionAtASharpScaleEqualsAWholeRedraw) {
  const engine::MemoryFS fs = pomalune::BuiltInAssets();
  pomalune::testing::Driver d;
  auto a = pomalune::LoadAssets(fs);
  ASSERT_TRUE(a.has_value());
  d.assets = std::move(*a);
  d.game = pomalune::NewGame(d.assets);
  engine::SeedSharedRandom(11);
  constexpr int W = 1500, H = 1120;
  engine::Compositor compositor;
  engine::Rescaler kept, whole;
  kept.Fit(pomalune::ScreenW, pomalune::ScreenH, W, H);
  whole.Fit(pomalune::ScreenW, pomalune::ScreenH, W, H);
  ASSERT_EQ(kept.Fitted().filter, Filter::Sharp);
  Kept picture(W, H), redraw(W, H);
  std::int64_t frames = 0, sentPixels = 0;
  const auto frame = [&] {
    d.game.Draw(compositor.BeginFrame(pomalune::ScreenW, pomalune::ScreenH));
    const auto changed = compositor.EndFrame();
    if (frames == 0) {
      kept.DrawWhole(compositor.Screen(), picture.View());
    } else {
      for (const PixelRect& s : kept.Draw(compositor.Screen(), changed, picture.View())) {
        sentPixels += s.Area();
      }
    }
    Image cleared = engine::NewImage(pomalune::ScreenW, pomalune::ScreenH);
    d.game.Draw(cleared);
    whole.DrawWhole(cleared, redraw.View());
    ++frames;
    ASSERT_EQ(std::memcmp(picture.pixels.pixels.data(), redraw.pixels.pixels.data(),
                          picture.pixels.pixels.size() * sizeof(Rgba)),
              0)
        << "frame " << frames << " at tick " << d.game.frame;
  };
  for (int i = 0; i < 40; ++i) {
    d.Tick();
    ASSERT_NO_FATAL_FAILURE(frame());
  }
  d.Start();
  for (int i = 0; d.game.state != pomalune::StateOver && i < 20000; ++i) {
    if (i == 300) d.game.miss = 2;  // the next miss ends the game
    if (i % 41 == 0) d.Tap(i % 82 == 0 ? engine::Key::Left : engine::Key::Right);
    d.Tick();
    if (i % 2 == 0) {
      ASSERT_NO_FATAL_FAILURE(frame());
    }
  }
  ASSERT_EQ(d.game.state, pomalune::StateOver);
  for (int i = 0; i < 60; ++i) {
    d.Tick();
    ASSERT_NO_FATAL_FAILURE(frame());
  }
  d.Start();
  for (int i = 0; i < 20; ++i) {
    d.Tick();
    ASSERT_NO_FATAL_FAILURE(frame());
  }
  // Kept, the session sends a small part of what redrawing every frame whole would.
  EXPECT_LT(sentPixels, frames * W * H / 10);
}

}  // namespace
