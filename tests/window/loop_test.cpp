// The engine's window and loop for real, under an Xvfb of each test's own, driven by the
// probe game: where the window opens, how the screen fits the window, what keys do, how fast
// the loop ticks and draws, and how it ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "tests/window/probe_picture.h"
#include "tests/window/schedstat.h"
#include "tests/window/xserver.h"

namespace {

using xtest::Xvfb;

constexpr double Slow = 0.5;  // seconds for a few frames to pass, even on a loaded machine

// The probe running on its own X server.
struct Probe : xtest::WindowSession {
  explicit Probe(const std::string& screen = "1600x1200x24", const std::string& dpi = "",
                 const std::string& seconds = "")
      : WindowSession("Probe", command(seconds), {}, screen, 20, [dpi](const Xvfb& x) {
          if (!dpi.empty()) x.Run({POMALUNE_X11_HELPER, "set-dpi", dpi});
        }) {}

  static std::vector<std::string> command(const std::string& seconds) {
    if (seconds.empty()) return {POMALUNE_PROBE};
    return {POMALUNE_PROBE, seconds};
  }

  // Resizes the window and waits for frames of that size to show and settle.
  engine::Image CaptureAt(int w, int h) const {
    engine::Image last;
    auto settled = [&last](const engine::Image& img) {
      const bool drawn = std::any_of(img.pixels.begin(), img.pixels.end(),
                                     [](engine::Rgba p) { return p.r || p.g || p.b; });
      const bool same = img.pixels == last.pixels;
      last = img;
      return drawn && same;
    };
    return WindowSession::CaptureAt(w, h, settled);
  }
  // The lane that the probe's block shows in a capture at 1200 x 896, -1 for none.
  int LaneShown() const {
    const engine::Image img = CaptureAt(probe::ScreenW, probe::ScreenH);
    if (img.w != probe::ScreenW) return -1;
    for (int lane = 0; lane < probe::Lanes; ++lane) {
      const int cx = probe::LaneX(lane) + probe::LaneW / 2, cy = probe::LaneY + probe::LaneH / 2;
      if (img.At(cx, cy) == engine::Rgba{255, 255, 255, 255}) return lane;
    }
    return -1;
  }
  // Whether the probe shows Right as held.
  bool ShowsHeld() const {
    const engine::Image img = CaptureAt(probe::ScreenW, probe::ScreenH);
    return img.w == probe::ScreenW &&
           img.At(probe::HeldX + 1, probe::HeldY + 1) == engine::Rgba{255, 255, 255, 255};
  }
};

// The probe's picture as the window should show it pixel for pixel: the premultiplied
// colours over black.
engine::Image expectedPicture(int lane) {
  engine::Image img = engine::NewImage(probe::ScreenW, probe::ScreenH);
  probe::Paint(img, lane);
  for (engine::Rgba& p : img.pixels) p.a = 255;
  return img;
}

bool black(engine::Rgba p) {
  return p.r < 8 && p.g < 8 && p.b < 8;
}

// What the probe measured, from the line it writes on exit (window_probe's header says how).
struct Report {
  long ticks = 0, frames = 0;
  double seconds = 0, cpu = 0;
  double pause = 0;                // the longest pause between two ticks
  long burst = 0;                  // the ticks that ran back to back after it
  double forgiven = 0, maybe = 0;  // stall time that the loop surely, or possibly, drops
  long stalls = 0;
  double waited = 0;  // the loop's time ready to run without a processor
};

std::optional<Report> report(const std::string& err) {
  Report r;
  if (std::sscanf(err.c_str(),
                  "ticks %ld frames %ld seconds %lf cpu %lf pause %lf burst %ld forgiven %lf "
                  "maybe %lf stalls %ld waited %lf",
                  &r.ticks, &r.frames, &r.seconds, &r.cpu, &r.pause, &r.burst, &r.forgiven,
                  &r.maybe, &r.stalls, &r.waited) != 10) {
    return std::nullopt;
  }
  return r;
}

// The loop's promise, on its own clock: sixty ticks a second, but for the time of stalls, each
// of which runs one tick instead of its backlog. A starved process stalls more, and runs fewer
// ticks, without breaking it. A tick or two is lost or gained where the run starts and ends,
// and where each stall starts the loop again half a tick early.
void expectTicksAsPromised(const Report& r) {
  const double ticks = static_cast<double>(r.ticks), stalls = static_cast<double>(r.stalls);
  EXPECT_GE(ticks, 60 * (r.seconds - r.maybe) - 2) << "fewer ticks than time called for";
  EXPECT_LE(ticks, 60 * (r.seconds - r.forgiven) + 2 * stalls + 2)
      << "more ticks than time called for";
}

TEST(Loop, WindowOpensCentredAThirdDownAtTheDesktopsScale) {
  struct Case {
    const char* dpi;
    int w, h;
  };
  for (const Case c : {Case{"", 450, 336}, Case{"144", 675, 504}}) {
    SCOPED_TRACE(std::string("Xft.dpi ") + c.dpi);
    Probe p("1600x1200x24", c.dpi);
    ASSERT_NE(p.Window(), "");
    const auto g = p.x.WindowGeometry(p.Window());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->w, c.w);
    EXPECT_EQ(g->h, c.h);
    EXPECT_EQ(g->x, (1600 - c.w) / 2);
    EXPECT_EQ(g->y, (1200 - c.h) / 3);
  }
}

TEST(Loop, ScreenIsShownPixelForPixelAtWholeScales) {
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    Probe p("2600x1900x24");
    ASSERT_NE(p.Window(), "");
    const engine::Image img = p.CaptureAt(probe::ScreenW * scale, probe::ScreenH * scale);
    ASSERT_EQ(img.w, probe::ScreenW * scale);
    const engine::Image want = expectedPicture(2);
    int wrong = 0;
    for (int y = 0; y < img.h; ++y) {
      for (int x = 0; x < img.w; ++x) {
        if (!(img.At(x, y) == want.At(x / scale, y / scale)) && wrong++ < 5) {
          ADD_FAILURE() << "pixel " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Loop, ScreenKeepsItsProportionsWithBlackBarsAround) {
  struct Case {
    int w, h;
    int left, right;  // first and last column of the picture on the middle row
  };
  for (const Case c : {Case{900, 672, 0, 899}, Case{1200, 600, 198, 1001}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Probe p;
    ASSERT_NE(p.Window(), "");
    const engine::Image img = p.CaptureAt(c.w, c.h);
    ASSERT_EQ(img.w, c.w);
    const int row = c.h / 2;
    int left = -1, right = -1;
    for (int x = 0; x < img.w; ++x) {
      if (black(img.At(x, row))) continue;
      if (left < 0) left = x;
      right = x;
    }
    EXPECT_NEAR(left, c.left, 1);
    EXPECT_NEAR(right, c.right, 1);
    // The picture reaches the top edge; its own transparent band shows black at the bottom.
    EXPECT_FALSE(black(img.At(c.w / 2, 0)));
    EXPECT_TRUE(black(img.At(c.w / 2, c.h - 1)));
  }
}

TEST(Loop, TapsAndHeldKeysEachMoveOneLane) {
  Probe p;
  ASSERT_NE(p.Window(), "");
  p.Focus();
  ASSERT_EQ(p.LaneShown(), 2);
  // A tap's press and release arrive together, between two ticks.
  p.Xdotool({"key", "Right"});
  EXPECT_EQ(p.LaneShown(), 3);
  // Held past the system's auto-repeat delay: its repeats add no presses.
  p.Xdotool({"keydown", "Left"});
  xtest::Pause(1.2);
  p.Xdotool({"keyup", "Left"});
  EXPECT_EQ(p.LaneShown(), 2);
  p.Xdotool({"key", "--delay", "60", "Left", "Left", "Left"});
  EXPECT_EQ(p.LaneShown(), 0);
}

TEST(Loop, LosingTheFocusLetsGoOfHeldKeys) {
  Probe p;
  ASSERT_NE(p.Window(), "");
  p.Focus();
  p.Xdotool({"keydown", "Right"});
  EXPECT_TRUE(p.ShowsHeld());
  // The release goes to whichever window has the focus then, never to the game.
  EXPECT_EQ(p.x.Run({POMALUNE_X11_HELPER, "unfocus", p.Window()}).status, 0);
  p.Xdotool({"keyup", "Right"});
  EXPECT_FALSE(p.ShowsHeld());
  EXPECT_TRUE(p.game.Running()) << "the game goes on unfocused";
}

TEST(Loop, TicksSixtyTimesASecondAndDrawsAtMostOncePerRefreshWithoutSpinning) {
  Probe p("1600x1200x24", "", "10");
  ASSERT_NE(p.Window(), "");
  ASSERT_EQ(p.game.Wait(120), 0) << p.game.Stderr();
  const auto r = report(p.game.Stderr());
  ASSERT_TRUE(r) << p.game.Stderr();
  ASSERT_GT(r->seconds, 5);
  std::printf("ticks/s %.2f frames/s %.2f cpu %.0f%%, %ld stalls %.3f s, waited %.3f s\n",
              static_cast<double>(r->ticks) / r->seconds,
              static_cast<double>(r->frames) / r->seconds, 100 * r->cpu / r->seconds, r->stalls,
              r->forgiven, r->waited);
  expectTicksAsPromised(*r);
  // Xvfb's refresh is 60 Hz, which SDL's stand-in for vertical sync turns into 62.5. How
  // many frames a loaded machine lets through is for the benchmarks.
  EXPECT_LT(static_cast<double>(r->frames) / r->seconds, 70);
  // Waiting for the next frame sleeps, whatever the load.
  EXPECT_LT(r->cpu / r->seconds, 0.9);
}

TEST(Loop, AfterAStallDropsTheBacklogAndRunsOneTick) {
  Probe p;
  ASSERT_NE(p.Window(), "");
  xtest::Pause(1);
  // Stopped for half a second, as a loaded machine or a debugger might: thirty ticks' time.
  p.game.Signal(SIGSTOP);
  xtest::Pause(0.5);
  p.game.Signal(SIGCONT);
  xtest::Pause(1);
  EXPECT_EQ(p.Close(), 0);
  ASSERT_EQ(p.game.Wait(10), 0);
  const auto r = report(p.game.Stderr());
  ASSERT_TRUE(r) << p.game.Stderr();
  EXPECT_GT(r->pause, 0.45);
  // One tick; two when the stop caught the loop between the ticks of one frame.
  EXPECT_LE(r->burst, 2) << "ticks run at once after the stall";
  // The stall's thirty ticks are never run: the count is at most what the time outside it
  // calls for (less when a slow start dropped a few more).
  EXPECT_LT(static_cast<double>(r->ticks), 60 * (r->seconds - r->pause) + 5);
}

TEST(Loop, KeepsTickingWhileItsWindowIsHiddenAndAnswersOnceShown) {
  Probe p;
  const std::string xvfbStats = "/proc/" + std::to_string(p.x.Pid()) + "/schedstat";
  const double xvfbAtStart = xtest::RunDelay(xvfbStats);
  ASSERT_NE(p.Window(), "");
  p.Focus();
  // A window manager minimises a window by unmapping it, and maps it again to restore it.
  xtest::Pause(0.5);
  const std::string shown = p.Window();
  p.Xdotool({"windowunmap", "--sync", shown});
  xtest::Pause(2);
  EXPECT_TRUE(p.game.Running());
  p.Xdotool({"windowmap", "--sync", shown});
  p.Focus();
  p.Xdotool({"key", "Right"});
  EXPECT_EQ(p.LaneShown(), 3);
  EXPECT_EQ(p.Close(), 0);
  ASSERT_EQ(p.game.Wait(10), 0);
  const auto r = report(p.game.Stderr());
  ASSERT_TRUE(r) << p.game.Stderr();
  const double xvfbWaited = xtest::RunDelay(xvfbStats) - xvfbAtStart;
  expectTicksAsPromised(*r);
  // Hidden frames that held the loop up would be stalls: all but half a second of the time
  // the loop dropped must be time that it, or the server it waits on, was starved.
  EXPECT_LT(r->forgiven - r->waited - xvfbWaited, 0.5) << "the ticks stopped for a while";
}

TEST(Loop, EndsCleanlyOnACloseRequestOrAStopSignal) {
  struct Case {
    const char* name;
    int signal;  // 0: the window manager's close request
  };
  for (const Case c :
       {Case{"close request", 0}, Case{"SIGTERM", SIGTERM}, Case{"SIGINT", SIGINT}}) {
    SCOPED_TRACE(c.name);
    Probe p;
    ASSERT_NE(p.Window(), "");
    if (c.signal == 0) {
      EXPECT_EQ(p.Close(), 0);
    } else {
      p.game.Signal(c.signal);
    }
    EXPECT_EQ(p.game.Wait(10), 0);
    EXPECT_EQ(p.game.Stdout(), "");
  }
}

TEST(Loop, WithoutADisplayFailsSayingSo) {
  for (const char* display : {"", ":9999"}) {
    SCOPED_TRACE(display);
    const std::vector<std::string> env =
        *display ? std::vector<std::string>{std::string("DISPLAY=") + display, "WAYLAND_DISPLAY"}
                 : std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY"};
    const xtest::Output o = xtest::Run({POMALUNE_PROBE}, env, 20);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("no display could be opened"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
  }
}

}  // namespace
