// How the window presents, on each of its paths, under an Xvfb of each test's own: rescaled on
// the CPU into the X server's pixmap (what a machine without a GPU gets, as Xvfb is), through
// shared memory or, on a server without it, over the connection; into SDL's window surface
// (with SDL_FRAMEBUFFER_ACCELERATION set); and SDL's GL renderer (forced with
// SDL_RENDER_DRIVER, here on Mesa's software rasteriser). The pictures
// against a model of the filters, a scripted game whose every step shows what drawing it whole
// would, one window shown once, a GL driver that does not load, and a window destroyed under
// the game.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/pixels/rescale.h"
#include "lib/config.h"
#include "tests/filter_model.h"
#include "tests/window/game_session.h"
#include "tests/window/probe_picture.h"
#include "tests/window/session_script.h"

namespace {

using namespace xtest;
using engine::Image;

struct Path {
  const char* name;
  std::vector<std::string> env;
  std::vector<std::string> server = {};  // the X server's options
};
const Path paths[] = {
    {"the X server's pixmap", {}},
    {"the X server's pixmap without shared memory", {}, {"-extension", "MIT-SHM"}},
    {"SDL's window surface", {"SDL_FRAMEBUFFER_ACCELERATION=0"}},
    {"GL renderer", {"SDL_RENDER_DRIVER=opengl"}},
};

// A capture that a second one a moment later repeats: a frame that stays.
std::function<bool(const Image&)> steady(const WindowSession& s) {
  return [&s](const Image& img) {
    Pause(0.2);
    const Image again = s.x.Capture(s.Window());
    return again.w == img.w && again.h == img.h && again.pixels == img.pixels;
  };
}

TEST(Present, TheProbesPictureIsTheFilterModelsAtEveryKindOfScaleOnEveryPath) {
  Image screen = engine::NewImage(probe::ScreenW, probe::ScreenH);
  probe::Paint(screen, 2);
  struct Size {
    int w, h;
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    WindowSession p("Probe", {POMALUNE_PROBE}, path.env, "2600x1900x24", 20, {}, path.server);
    ASSERT_NE(p.Window(), "") << p.game.Stderr();
    // Below 1, whole, and between whole scales (the sharp filter), with and without bars.
    for (const Size s : {Size{900, 672}, Size{1500, 1120}, Size{1200, 896}, Size{2400, 1792},
                         Size{1800, 1344}, Size{1000, 1100}, Size{2500, 1792}}) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
      const Image got = p.CaptureAt(s.w, s.h, steady(p));
      ASSERT_EQ(got.w, s.w);
      std::string where;
      EXPECT_EQ(filter_model::Mismatches(got, filter_model::Window(screen, s.w, s.h), 1, &where), 0)
          << where;
    }
  }
}

// The session script's game drawn whole at each step, as the window shows it: rescaled whole
// by the rescaler (the window surface's own arithmetic), or by the model of the filter.
struct Replay {
  Headless h;
  pomalune::Replay play{h.game, session::Seed};
  std::size_t played = 0;

  void Next() { session::Play(play, session::Script()[played++]); }
  Image Window(int width, int height, bool model) {
    Image s = engine::NewImage(pomalune::ScreenW, pomalune::ScreenH);
    play.game.Draw(s);
    if (model) return filter_model::Window(s, width, height);
    Image out = engine::NewImage(width, height);
    engine::Rescaler r;
    r.Fit(s.w, s.h, width, height);
    r.DrawWhole(s, {out.pixels.data(), width, height, width * 4, {}});
    return out;
  }
};

// The id of a 32-bit visual, with an alpha channel, on an Xvfb like the tests': the same server
// with the same screen numbers its visuals the same way.
std::string ThirtyTwoBitVisual() {
  Xvfb x;
  const Output o = x.Run({POMALUNE_X11_HELPER, "visual", "32"});
  return o.status == 0 ? o.out.substr(0, o.out.find('\n')) : "";
}

TEST(Present, EveryStepOfAGameAtASharpScaleShowsWhatDrawingItWholeWould) {
  constexpr int W = 1500, H = 1120;  // a scale of 1.25, enlarged to 2 and reduced
  // A window of 32 bits, as a compositing desktop may give one: its pixels go out opaque.
  const std::string visual = ThirtyTwoBitVisual();
  ASSERT_NE(visual, "");
  const Path argb{"the X server's pixmap, 32 bits", {"SDL_VIDEO_X11_VISUALID=" + visual}};
  struct Run {
    const Path& path;
    const char* screen;
    bool model;     // compared with the model, else with the rescaler's own picture
    int tolerance;  // per channel
  };
  const Run runs[] = {
      // The CPU's picture is the rescaler's.
      {paths[0], "1600x1200x24", false, 0},
      {paths[1], "1600x1200x24", false, 0},
      {argb, "1600x1200x24", false, 0},
      {paths[2], "1600x1200x24", false, 0},
      {paths[3], "1600x1200x24", true, 1},  // GL rounds within 1 of the model
      // Five or six bits a channel: the pixmap takes the rescaler's pixels converted, each
      // channel rounded to its bits, and the capture widens them again.
      {paths[0], "1600x1200x16", false, 5},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(std::string(run.path.name) + " on " + run.screen);
    WindowSession s("Session", {POMALUNE_SESSION}, run.path.env, run.screen, 20, {},
                    run.path.server);
    ASSERT_NE(s.Window(), "") << s.game.Stderr();
    Replay replay;
    Image want = replay.Window(W, H, run.model);
    const int tolerance = run.tolerance;
    const auto shows = [&](const Image& img) {
      return filter_model::Mismatches(img, want, tolerance) == 0;
    };
    ASSERT_EQ(s.CaptureAt(W, H, shows).w, W) << "the title screen";
    std::vector<pomalune::State> states;
    while (replay.played < session::Script().size()) {
      s.game.Signal(SIGUSR1);
      replay.Next();
      want = replay.Window(W, H, run.model);
      states.push_back(replay.play.game.state);
      // Drawn in part, the step must come to the whole picture and stay there.
      Image last;
      const bool shown = Within(20, [&] {
        last = s.x.Capture(s.Window());
        return shows(last);
      });
      std::string where;
      ASSERT_TRUE(shown) << "step " << replay.played << ": "
                         << filter_model::Mismatches(last, want, tolerance, &where)
                         << " pixels differ:" << where;
      Pause(0.1);
      ASSERT_TRUE(shows(s.x.Capture(s.Window()))) << "step " << replay.played << " changed";
      if (replay.played == 3) {
        // Hidden and shown again, as a window manager minimises and restores it: nothing
        // changed, but the server lost the window's picture, and its expose brings it back.
        const std::string id = s.Window();
        s.Xdotool({"windowunmap", "--sync", id});
        s.Xdotool({"windowmap", "--sync", id});
        ASSERT_TRUE(Within(20, [&] { return shows(s.x.Capture(s.Window())); }))
            << "after an expose";
      }
    }
    // The script went through play and a game over into a new game.
    EXPECT_EQ(states[4], pomalune::StatePlay);
    EXPECT_EQ(states[15], pomalune::StateOver);
    EXPECT_EQ(states.back(), pomalune::StatePlay);
    EXPECT_EQ(s.Close(), 0);
    EXPECT_EQ(s.game.Wait(10), 0);
    EXPECT_EQ(s.game.Stderr(), "");
  }
}

// Screens of every depth that desktops run at. The pixmap serves each TrueColor visual, an
// 8-bit screen's too, which is PseudoColor by default; SDL's surface serves none but 24 and 32
// bits, so where it is asked for first it fails at its first frame and gives way to the pixmap.
TEST(Present, OnScreensOfEveryDepthThePictureIsTheFilterModelsAtTheScreensPrecision) {
  Image screen = engine::NewImage(probe::ScreenW, probe::ScreenH);
  probe::Paint(screen, 2);
  struct Depth {
    const char* screen;
    // The rescaler's within 1 of the model, then a channel rounded to its bits and widened
    // again by the capture.
    int tolerance;
    std::vector<std::string> env = {};
    std::vector<std::string> server = {};
  };
  const Depth depths[] = {
      {"2600x1950x8", 44},  // 3, 3 and 2 bits: blue in steps of 85
      {"2600x1950x16", 6},
      {"2600x1950x24", 1},
      {"2600x1950x30", 2},
      {"2600x1950x30", 2, {"SDL_FRAMEBUFFER_ACCELERATION=0"}},
      {"2600x1950x8", 44, {"SDL_FRAMEBUFFER_ACCELERATION=0"}},
      // TrueColor by default, beside a DirectColor visual whose colour map is no ramp.
      {"2600x1950x8", 44, {}, {"-cc", "4"}},
  };
  for (const Depth& d : depths) {
    SCOPED_TRACE(std::string(d.screen) + (d.env.empty() ? "" : " " + d.env[0]) +
                 (d.server.empty() ? "" : " " + d.server[0] + " " + d.server[1]));
    WindowSession p("Probe", {POMALUNE_PROBE}, d.env, d.screen, 20, {}, d.server);
    ASSERT_NE(p.Window(), "") << p.game.Stderr();
    struct Size {
      int w, h;
    };
    for (const Size s : {Size{450, 336}, Size{2560, 1911}}) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
      const Image got = p.CaptureAt(s.w, s.h, steady(p));
      ASSERT_EQ(got.w, s.w);
      std::string where;
      EXPECT_EQ(filter_model::Mismatches(got, filter_model::Window(screen, s.w, s.h), d.tolerance,
                                         &where),
                0)
          << where;
    }
    EXPECT_EQ(p.Close(), 0);
    EXPECT_EQ(p.game.Wait(10), 0) << p.game.Stderr();
  }
}

TEST(Present, ARendererThatSdlDoesNotHaveStopsTheGameWithOneLineNamingThoseItHas) {
  Xvfb x;
  Child game({POMALUNE_BINARY}, {x.EnvDisplay(), "SDL_RENDER_DRIVER=nonsense"});
  EXPECT_EQ(game.Wait(10), 1);
  std::string message;
  ASSERT_TRUE(OneStampedLine(game.Stderr(), &message));
  EXPECT_TRUE(message.starts_with("open window: SDL_RENDER_DRIVER is \"nonsense\"")) << message;
  EXPECT_NE(message.find("software"), std::string::npos) << message;
}

TEST(Present, TheGameMakesOneWindowAndShowsItOnce) {
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    Xvfb x("1600x1200x24", path.server);
    Child watch({POMALUNE_X11_HELPER, "watch", "root"}, {x.EnvDisplay()});
    ASSERT_TRUE(Within(10, [&] { return watch.Stdout() == "watching\n"; }));
    std::vector<std::string> env = path.env;
    env.push_back(x.EnvDisplay());
    Child game({POMALUNE_BINARY}, env);
    const std::string window = x.FindWindow("Pomalune");
    ASSERT_NE(window, "");
    Pause(1);
    EXPECT_EQ(x.Run({POMALUNE_X11_HELPER, "close", window}).status, 0);
    EXPECT_EQ(game.Wait(10), 0);
    // GL may make a window of its own to ask the server with, but never shows it.
    std::istringstream lines(watch.Stdout());
    std::vector<std::string> mapped;
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("mapped ")) mapped.push_back(line.substr(7));
    }
    ASSERT_EQ(mapped.size(), 1u) << watch.Stdout();
    EXPECT_EQ(std::stoul(mapped[0], nullptr, 16), std::stoul(window, nullptr, 0));
  }
}

TEST(Present, AGlDriverThatDoesNotLoadLeavesTheGameOnSoftwareWithItsPicture) {
  Headless h;
  const Image want = h.Screen();
  for (const Path& path : paths) {
    SCOPED_TRACE(path.name);
    std::vector<std::string> env = path.env;
    env.push_back(NoGlDriver);
    Pomalune p(env, {POMALUNE_BINARY}, 20, path.server);
    ASSERT_NE(p.Window(), "") << p.game.Stderr();
    const Image capture = p.CaptureScreen();
    ASSERT_EQ(capture.w, pomalune::ScreenW);
    int wrong = 0;
    for (int y = 0; y < capture.h; ++y) {
      for (int x = 0; x < capture.w; ++x) {
        wrong += !onLcd(x, y) && !(capture.At(x, y) == want.At(x, y));
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(p.Close(), 0);
    EXPECT_EQ(p.game.Wait(10), 0);
    EXPECT_EQ(p.game.Stdout(), "");
    // What Mesa says it could not load is kept: nothing is written, unless the path chose the
    // GL renderer, whose giving way is told in one stamped line.
    const bool chose = std::find(env.begin(), env.end(), "SDL_RENDER_DRIVER=opengl") != env.end();
    std::string message;
    if (chose) {
      EXPECT_TRUE(OneStampedLine(p.game.Stderr(), &message));
    } else {
      EXPECT_EQ(p.game.Stderr(), "");
    }
  }
}

// The engine falls back by itself, without the game's handler of display errors: the probe.
TEST(Present, AGlDriverThatDoesNotLoadLeavesAnyProgramOfTheEngineOnSoftware) {
  WindowSession p("Probe", {POMALUNE_PROBE}, {"SDL_RENDER_DRIVER=opengl", NoGlDriver});
  ASSERT_NE(p.Window(), "") << p.game.Stderr();
  Image want = engine::NewImage(probe::ScreenW, probe::ScreenH);
  probe::Paint(want, 2);
  for (engine::Rgba& c : want.pixels) c.a = 255;
  const Image got = p.CaptureAt(probe::ScreenW, probe::ScreenH, steady(p));
  EXPECT_EQ(got.pixels, want.pixels);
  EXPECT_EQ(p.Close(), 0);
  EXPECT_EQ(p.game.Wait(10), 0) << p.game.Stderr();
}

// Another program destroying the window is said as such, not as the request that found it
// gone, which differs from path to path. A GLES renderer has SDL make its X window again.
TEST(Present, AWindowDestroyedByAnotherClientEndsTheGameWithOneStampedLine) {
  std::vector<Path> all(std::begin(paths), std::end(paths));
  all.push_back({"GLES renderer, on a window made again", {"SDL_RENDER_DRIVER=opengles2"}});
  for (const Path& path : all) {
    SCOPED_TRACE(path.name);
    Pomalune p(path.env, {POMALUNE_BINARY}, 20, path.server);
    const std::string window = p.Window();
    ASSERT_NE(window, "");
    p.Start();
    Pause(0.5);
    EXPECT_EQ(p.x.Run({POMALUNE_X11_HELPER, "destroy", window}).status, 0);
    EXPECT_EQ(p.game.Wait(10), 1);
    EXPECT_EQ(p.game.Stdout(), "");
    std::string message;
    ASSERT_TRUE(OneStampedLine(p.game.Stderr(), &message));
    EXPECT_EQ(message, "display lost: another program destroyed the window");
  }
}

}  // namespace
