// The shipped game through what a desktop can do to its window: a storm of resizes down to a
// single pixel, a close in the middle of one, and the display going away.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "tests/window/game_session.h"

namespace {

using namespace xtest;

// Fifty resizes over five seconds: the smallest and thinnest windows first, then sizes drawn
// at random from the whole desktop. `during` runs after resize `at`.
void resizeStorm(const Pomalune& p, int at = -1, const std::function<void()>& during = {}) {
  std::mt19937 sizes(0x5701);
  std::uniform_int_distribution<int> w(1, 1600), h(1, 1200);
  std::string window;
  for (int i = 0; i < 50; ++i) {
    // Looked up again until the close, then kept: the window may be gone by then.
    if (at < 0 || i <= at) window = p.Window(5);
    const int fixed[][2] = {{1, 1}, {1, 1200}, {1600, 1}, {2, 3}};
    const bool first = i < 4;
    const int rw = first ? fixed[i][0] : w(sizes), rh = first ? fixed[i][1] : h(sizes);
    // After a close the window may be gone, and resizing it fails.
    p.x.Run({"/usr/bin/xdotool", "windowsize", window, std::to_string(rw), std::to_string(rh)});
    if (i == at) during();
    Pause(0.1);
  }
}

TEST(GameFaults, AfterAResizeStormInPlayTheGameSteersAndFitsItsWindow) {
  Pomalune p;
  ASSERT_NE(p.Window(), "");
  p.Start();
  resizeStorm(p);
  ASSERT_TRUE(p.game.Running());

  // Still listening: a tap moves the scooter one lane, as it does without the storm.
  ASSERT_TRUE(p.WaitFor(showsLane(2), 10) || p.WaitFor(showsGameOver, 10));
  EXPECT_TRUE(Steer(p, {"Right"}, 3));

  // The screen fills the window as far as its proportions allow, centred, black around it.
  struct Case {
    int w, h;
    double scale;
    int left, top;  // where the fitted screen starts
  };
  Headless headless;
  const engine::Image want = headless.Screen();
  for (const Case c :
       {Case{1400, 896, 1, 100, 0}, Case{1200, 1096, 1, 0, 100}, Case{600, 600, 0.5, 0, 76}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const engine::Image img = p.CaptureAt(c.w, c.h, c.scale, c.left, c.top);
    ASSERT_EQ(img.w, c.w);
    const int fw = static_cast<int>(1200 * c.scale), fh = static_cast<int>(896 * c.scale);
    int barsLit = 0, wrong = 0;
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        const int sx = x - c.left, sy = y - c.top;
        if (sx < 0 || sy < 0 || sx >= fw || sy >= fh) {
          barsLit += !(img.At(x, y) == engine::Rgba{0, 0, 0, 255});
          continue;
        }
        // At a whole scale each screen pixel shows as it is; at a half, as the mean of the
        // four it stands for, within the rounding of the smoothing.
        const int lx = static_cast<int>(sx / c.scale), ly = static_cast<int>(sy / c.scale);
        if (onLcd(lx, ly)) continue;
        const int n = static_cast<int>(1 / c.scale);
        int sum[3] = {0, 0, 0};
        for (int j = 0; j < n; ++j) {
          for (int i = 0; i < n; ++i) {
            const engine::Rgba s = want.At(lx + i, ly + j);
            sum[0] += s.r, sum[1] += s.g, sum[2] += s.b;
          }
        }
        const engine::Rgba got = img.At(x, y);
        const int shown[3] = {got.r, got.g, got.b};
        for (int k = 0; k < 3; ++k) wrong += std::abs(shown[k] * n * n - sum[k]) > 3 * n * n;
      }
    }
    EXPECT_EQ(barsLit, 0);
    EXPECT_EQ(wrong, 0);
  }
  EXPECT_TRUE(p.game.Running());
}

TEST(GameFaults, ClosingDuringAResizeStormEndsQuietly) {
  Pomalune p;
  ASSERT_NE(p.Window(), "");
  p.Start();
  resizeStorm(p, 25, [&p] { EXPECT_EQ(p.Close(), 0); });
  EXPECT_EQ(p.game.Wait(10), 0);
  EXPECT_EQ(p.game.Stdout(), "");
  EXPECT_EQ(p.game.Stderr(), "");
}

// The X server going away in play is a failure like any other: one log line and status 1,
// not Xlib's own unstamped farewell.
TEST(GameFaults, LosingTheDisplayInPlayLogsOneStampedLine) {
  Pomalune p;
  ASSERT_NE(p.Window(), "");
  p.Start();
  Pause(0.5);
  p.x.Stop();
  EXPECT_EQ(p.game.Wait(10), 1);
  EXPECT_EQ(p.game.Stdout(), "");
  std::string message;
  EXPECT_TRUE(OneStampedLine(p.game.Stderr(), &message)) << p.game.Stderr();
  EXPECT_TRUE(message.starts_with("display lost: ")) << message;
}

// A GL driver prints to standard error as it loads, or fails to. While a way of presenting is
// tried those lines are kept: dropped when the way works, and when a way that SDL's variables
// chose fails they go into the one stamped line that says another way shows the window.
TEST(GameFaults, WhatAGlDriverPrintsGoesIntoTheLineOfTheWayThatFailed) {
  const std::string noDriver = NoGlDriver;
  struct Case {
    const char* name;
    std::vector<std::string> env;
    std::string chose;  // the start of the line, "" when nothing is to be said
  };
  const std::string renderer = "SDL_RENDER_DRIVER chose the renderer, which did not work (";
  const Case cases[] = {
      {"a chosen GL renderer without its driver", {noDriver, "SDL_RENDER_DRIVER=opengl"}, renderer},
      {"a chosen GLES renderer without its driver",
       {noDriver, "SDL_RENDER_DRIVER=opengles2"},
       renderer},
      {"SDL's window surface on GL without its driver",
       {noDriver, "SDL_FRAMEBUFFER_ACCELERATION=1"},
       "SDL_FRAMEBUFFER_ACCELERATION chose SDL's window surface, which did not work ("},
      {"both chosen, without the driver",
       {noDriver, "SDL_RENDER_DRIVER=opengl", "SDL_FRAMEBUFFER_ACCELERATION=1"},
       renderer},
      {"a chosen GL renderer whose driver loads and talks",
       {"LIBGL_DEBUG=verbose", "SDL_RENDER_DRIVER=opengl"},
       ""},
      {"SDL's window surface on GL whose driver loads and talks",
       {"LIBGL_DEBUG=verbose", "SDL_FRAMEBUFFER_ACCELERATION=1"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pomalune p(c.env);
    ASSERT_NE(p.Window(), "");
    // The game draws, through whichever way.
    EXPECT_NE(p.CaptureScreen().w, 0);
    EXPECT_EQ(p.Close(), 0);
    EXPECT_EQ(p.game.Wait(10), 0);
    EXPECT_EQ(p.game.Stdout(), "");
    if (c.chose.empty()) {
      EXPECT_EQ(p.game.Stderr(), "");
      continue;
    }
    std::string message;
    ASSERT_TRUE(OneStampedLine(p.game.Stderr(), &message));
    EXPECT_TRUE(message.starts_with(c.chose)) << message;
    EXPECT_NE(message.find(NoGlDriverSays), std::string::npos) << message;
    EXPECT_TRUE(message.ends_with("); the X server's pixmap shows the window instead")) << message;
  }
}

// The X server's resident memory in KiB, 0 when it cannot be read.
// A display that stops answering mid-play (its server stopped, as a frozen desktop or a
// network that drops the connection's packets leaves it) blocks the game inside Xlib. SIGTERM
// and SIGINT still end it at once, quietly; with no signal, the game ends on its own with the
// display-lost line, status 1.
TEST(GameFaults, AFrozenDisplayEndsTheGameOnASignalOrWithALine) {
  struct Case {
    const char* name;
    int signal;  // 0: none sent
  };
  for (const Case c : {Case{"SIGTERM", SIGTERM}, Case{"SIGINT", SIGINT}, Case{"silence", 0}}) {
    SCOPED_TRACE(c.name);
    Pomalune p;
    ASSERT_FALSE(p.CaptureScreen().pixels.empty());
    p.Start();
    ASSERT_TRUE(p.WaitFor(showsLane(2), 10));
    kill(p.x.Pid(), SIGSTOP);
    if (c.signal != 0) p.game.Signal(c.signal);
    // Bounds far above what it takes, so that a busy machine passes: a second for a signal,
    // ten seconds of silence for the line.
    const std::optional<int> status = p.game.Wait(c.signal != 0 ? 10 : 40);
    kill(p.x.Pid(), SIGCONT);
    ASSERT_TRUE(status) << "still blocked";
    if (c.signal != 0) {
      EXPECT_EQ(*status, 0);
      EXPECT_EQ(p.game.Stderr(), "");
    } else {
      EXPECT_EQ(*status, 1);
      std::string message;
      EXPECT_TRUE(OneStampedLine(p.game.Stderr(), &message));
      EXPECT_EQ(message,
                "display lost: X display \"" + p.x.Display() + "\" gave no answer for 10 s");
    }
  }
}

long serverKiB(const Xvfb& x) {
  std::ifstream status("/proc/" + std::to_string(x.Pid()) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return 0;
}

// The picture the X server keeps for the window follows the window down as well as up: after
// resizes through large windows ending at the window's first size, the server's memory comes
// back to within 2 MiB of a server whose game has only ever had that window.
TEST(GameFaults, ShrinkingTheWindowGivesTheServersMemoryBack) {
  const std::string screen = "2600x2000x24";
  WindowSession fresh("Pomalune", {POMALUNE_BINARY}, {}, screen);
  WindowSession resized("Pomalune", {POMALUNE_BINARY}, {}, screen);
  ASSERT_NE(fresh.Window(), "");
  const std::string window = resized.Window();
  ASSERT_NE(window, "");
  Pause(1);
  const long freshKiB = serverKiB(fresh.x);
  ASSERT_GT(freshKiB, 0);
  // The largest window first: its picture alone is 19 MiB, and the server shows it.
  resized.Xdotool({"windowsize", window, "2560", "1911"});
  ASSERT_TRUE(Within(10, [&] { return serverKiB(resized.x) > freshKiB + 15 * 1024; }))
      << serverKiB(resized.x) - freshKiB << " KiB above the fresh server";
  for (const char* size : {"1600x1200", "2000x1500", "800x600", "1200x896", "1900x1400", "1000x700",
                           "640x480", "2300x1700", "450x336"}) {
    const std::string s = size;
    const std::size_t x = s.find('x');
    resized.Xdotool({"windowsize", window, s.substr(0, x), s.substr(x + 1)});
    Pause(0.3);
  }
  EXPECT_TRUE(Within(10, [&] { return serverKiB(resized.x) <= freshKiB + 2 * 1024; }))
      << serverKiB(resized.x) - freshKiB << " KiB above the fresh server";
  EXPECT_TRUE(resized.game.Running());
}

// Memory that runs out anywhere from loading to the first frames ends the game with one log
// line saying what was being made, and status 1; never an abort, and never a line that blames
// something else: a picture that looks damaged, a display that cannot be reached. The game's
// address space is limited ever more loosely, 400 KiB at a time, from where loading fails to
// where the game runs; where it fails depends on the build and the libraries (inside libspng,
// FreeType, Xlib or SDL's drivers), so every limit is judged alike.
TEST(GameFaults, RunningOutOfMemoryLogsOneStampedLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' allocator reports the failure itself";
#endif
  Xvfb x;
  ASSERT_TRUE(x.Ok());
  int outOfMemory = 0;
  bool ran = false;
  for (int kib = 16 << 10; kib <= 96 << 10 && !ran; kib += 400) {
    SCOPED_TRACE(std::to_string(kib) + " KiB");
    Child game({"/usr/bin/prlimit", "--as=" + std::to_string(std::int64_t{kib} << 10), "--",
                POMALUNE_BINARY},
               {x.EnvDisplay()});
    // It ends, or it runs: its window shows.
    std::optional<int> status;
    for (int tries = 0; tries < 40 && !status && !ran; ++tries) {
      status = game.Wait(0.25);
      ran = !status && !x.FindWindow("Pomalune", 0.25).empty();
    }
    if (ran) continue;
    ASSERT_TRUE(status) << "neither ended nor showed its window";
    // The program loader itself cannot map the libraries: the game never started.
    if (game.Stderr().find("error while loading shared libraries") != std::string::npos) continue;
    EXPECT_EQ(*status, 1) << "a signal counts as 128 and more";
    EXPECT_EQ(game.Stdout(), "");
    std::string message;
    EXPECT_TRUE(OneStampedLine(game.Stderr(), &message)) << game.Stderr();
    EXPECT_TRUE(message.starts_with("out of memory making ")) << message;
    outOfMemory += message.starts_with("out of memory making ");
  }
  EXPECT_TRUE(ran) << "the game did not run even with the most memory";
  EXPECT_GT(outOfMemory, 0) << "no limit ran the game's own allocations out of memory";
}

}  // namespace
