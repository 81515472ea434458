// The shipped game on native Wayland, under a weston of the test's own and with no X server
// named: on a compositor without a seat, which SDL's Wayland driver would crash on, and on
// one drawn into an Xvfb window of the test's own, with no GPU.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/window/game_session.h"
#include "tests/window/weston.h"

namespace {

using namespace xtest;

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Weston's headless backend offers no seat, which SDL takes for granted: the game says so in
// one line, whether it chose Wayland itself or was told to.
TEST(Wayland, ACompositorWithoutASeatEndsTheGameInOneStampedLine) {
  if (!Weston::Installed()) GTEST_SKIP() << "weston is not installed (scripts/test installs it)";
  const Weston weston("headless-backend.so", {"DISPLAY"});
  ASSERT_TRUE(weston.Ok()) << weston.Log();
  // Other releases' headless backends may have a seat; there the game plays, which the test
  // below sees on the X backend.
  if (weston.Offers("wl_seat")) GTEST_SKIP() << "this weston's headless backend has a seat";
  const std::string lacks =
      "Wayland display \"" + weston.SocketName() + "\" offers no wl_seat, which the game needs";
  struct Case {
    const char* name;
    std::vector<std::string> env;
    std::string message;
  };
  const Case cases[] = {
      {"found alone", {}, "open window: no display could be opened: DISPLAY is not set; " + lacks},
      {"chosen", {"SDL_VIDEODRIVER=wayland"}, "open window: initialise video: " + lacks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Child game({POMALUNE_BINARY}, joined(weston.ClientEnv(), c.env));
    const std::optional<int> status = game.Wait(20);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(*status, 1) << "a signal counts as 128 and more";
    EXPECT_EQ(game.Stdout(), "");
    std::string message;
    ASSERT_TRUE(OneStampedLine(game.Stderr(), &message));
    EXPECT_EQ(message, c.message);
  }
}

// Pixels of the logical screen off the LCD where `capture` differs from `want`.
int differencesOutsideLcd(const engine::Image& capture, const engine::Image& want) {
  if (capture.w != want.w || capture.h != want.h) return want.w * want.h;
  int n = 0;
  for (int y = 0; y < want.h; ++y) {
    for (int x = 0; x < want.w; ++x) n += !onLcd(x, y) && !(capture.At(x, y) == want.At(x, y));
  }
  return n;
}

// Weston draws its pointer into the picture, where it last saw the X server's, or at the top
// left: at most this many pixels of a capture are the pointer's.
constexpr int PointerPixels = 32 * 32;

// Pixels of `img` of exactly the colour `c`.
int pixelsOf(const engine::Image& img, engine::Rgba c) {
  int n = 0;
  for (const engine::Rgba& p : img.pixels) n += p == c;
  return n;
}

// Weston's X backend draws its output, 1200 x 896 here, into a window on the test's Xvfb; the
// game, given no X server, shows on it through Wayland without a GPU. Fullscreen on that
// output, by F11 on the desktop shell and from the start on the kiosk shell, its window shows
// the logical screen pixel for pixel, which the test reads from the X window; keys pressed
// there reach the game through weston's seat. The kiosk shell sizes the window as it maps it,
// under the surface of the game's first frame.
TEST(Wayland, WithoutAGpuTheGamePlaysOnWestonsXBackend) {
  if (!Weston::Installed()) GTEST_SKIP() << "weston is not installed (scripts/test installs it)";
  const Xvfb x;
  ASSERT_TRUE(x.Ok());
  Headless headless;
  const engine::Image title = headless.Screen();
  // The casing's colour, over a large part of the screen, however small the window.
  const engine::Rgba casing = title.At(150, 400);
  auto windowShown = [&](const engine::Image& img) { return pixelsOf(img, casing) > 5000; };
  // Fullscreen, the window shows the logical screen as it is.
  auto fillsTheOutput = [&](const engine::Image& img) {
    return differencesOutsideLcd(img, title) <= PointerPixels;
  };
  struct Case {
    const char* name;
    const char* shell;
    bool fullscreenByF11;
    std::vector<std::string> env;
  };
  const Case cases[] = {
      {"desktop shell, found alone", "desktop-shell.so", true, {}},
      {"desktop shell, chosen", "desktop-shell.so", true, {"SDL_VIDEODRIVER=wayland"}},
      {"kiosk shell", "kiosk-shell.so", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Weston weston("x11-backend.so", {x.EnvDisplay()},
                        {"--width=1200", "--height=896", std::string("--shell=") + c.shell});
    ASSERT_TRUE(weston.Ok()) << weston.Log();
    const Output found = x.Run({"/usr/bin/xdotool", "search", "--class", "^Weston Compositor$"});
    const std::string output = found.out.substr(0, found.out.find('\n'));
    ASSERT_NE(output, "") << found.err;
    // Keys go to weston's window, wherever the pointer is.
    ASSERT_EQ(x.Run({"/usr/bin/xdotool", "windowfocus", output}).status, 0);
    auto key = [&](const std::string& k) {
      EXPECT_EQ(x.Run({"/usr/bin/xdotool", "key", k}).status, 0) << k;
    };
    auto shows = [&](const std::function<bool(const engine::Image&)>& test, double seconds) {
      return Within(seconds, [&] { return test(x.Capture(output)); });
    };

    Child game({POMALUNE_BINARY}, joined(weston.ClientEnv(), c.env));
    ASSERT_TRUE(shows(windowShown, 20)) << game.Stderr();
    if (c.fullscreenByF11) key("F11");
    ASSERT_TRUE(shows(fillsTheOutput, 20))
        << differencesOutsideLcd(x.Capture(output), title) << " pixels differ";
    key("space");
    ASSERT_TRUE(shows(showsLane(2), 20));
    key("Left");
    EXPECT_TRUE(shows(showsLane(1), 20));
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(10), 0);
    EXPECT_EQ(game.Stdout(), "");
  }
}

}  // namespace
