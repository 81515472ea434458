// The shipped game on native Wayland, under a weston of the test's own and with no X server
// named: on a compositor without a seat, which SDL's Wayland driver would crash on, and on
// one drawn into an Xvfb window of the test's own, with no GPU.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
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

// The message of the one stamped line that the game, run with `env`, stops with, with status
// 1; failures where it does not.
std::string stopLine(const std::vector<std::string>& env) {
  Child game({POMALUNE_BINARY}, env);
  const std::optional<int> status = game.Wait(20);
  if (!status) {
    ADD_FAILURE() << "still running";
    return "";
  }
  EXPECT_EQ(*status, 1) << "a signal counts as 128 and more";
  EXPECT_EQ(game.Stdout(), "");
  std::string message;
  EXPECT_TRUE(OneStampedLine(game.Stderr(), &message));
  return message;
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
    EXPECT_EQ(stopLine(joined(weston.ClientEnv(), c.env)), c.message);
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

// The X window that weston's X backend draws its output into on `x`; "" when there is none.
std::string westonOutput(const Xvfb& x) {
  const Output found = x.Run({"/usr/bin/xdotool", "search", "--class", "^Weston Compositor$"});
  return found.out.substr(0, found.out.find('\n'));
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
    const std::string output = westonOutput(x);
    ASSERT_NE(output, "");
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

// Where EGL cannot start (no Mesa driver, or one that does not load), SDL 2.26 can make no
// window on Wayland, not even one for the CPU's pixels. Told to use Wayland with an X display
// there too, as XWayland offers, the game says so and plays on X; without one it says in one
// line what failed and why, with EGL's own words.
TEST(Wayland, WithoutEglTheGamePlaysOnXOrSaysWhyNot) {
  if (!Weston::Installed()) GTEST_SKIP() << "weston is not installed (scripts/test installs it)";
  const Xvfb x;
  ASSERT_TRUE(x.Ok());
  const Weston weston("x11-backend.so", {x.EnvDisplay()}, {"--width=640", "--height=480"});
  ASSERT_TRUE(weston.Ok()) << weston.Log();
  const std::string egl = "SDL draws its windows on Wayland display \"" + weston.SocketName() +
                          "\" through EGL, which does not start: ";
  // Each line begins with what failed and goes on with EGL's reason, then with X's if any.
  struct Stop {
    const char* name;
    std::vector<std::string> env;
    std::string begins, ends;
  };
  const Stop stops[] = {
      {"found alone",
       {},
       "open window: no display could be opened: DISPLAY is not set; " + egl,
       ""},
      {"chosen", {"SDL_VIDEODRIVER=wayland"}, "open window: initialise video: " + egl, ""},
      {"chosen, with no X server",
       {"SDL_VIDEODRIVER=wayland", "DISPLAY=:9999"},
       "open window: initialise video: " + egl,
       "; cannot connect to X display \":9999\""},
  };
  for (const Stop& c : stops) {
    SCOPED_TRACE(c.name);
    const std::string message = stopLine(joined(weston.ClientEnv(), joined({NoGlDriver}, c.env)));
    EXPECT_TRUE(message.starts_with(c.begins)) << message;
    EXPECT_TRUE(message.ends_with(c.ends)) << message;
    EXPECT_GT(message.size(), c.begins.size() + c.ends.size()) << "EGL's reason is missing";
  }

  Child game({POMALUNE_BINARY},
             joined(weston.ClientEnv(), {NoGlDriver, "SDL_VIDEODRIVER=wayland", x.EnvDisplay()}));
  const std::string window = x.FindWindow("Pomalune");
  ASSERT_NE(window, "") << game.Stderr();
  // Weston's window lies over part of the game's: the casing's colour over much of it will do.
  Headless headless;
  const engine::Rgba casing = headless.Screen().At(150, 400);
  EXPECT_TRUE(Within(20, [&] { return pixelsOf(x.Capture(window), casing) > 5000; }));
  game.Signal(SIGTERM);
  EXPECT_EQ(game.Wait(10), 0);
  std::string message;
  ASSERT_TRUE(OneStampedLine(game.Stderr(), &message));
  const std::string notice = "SDL_VIDEODRIVER chose Wayland, which cannot show the window (" + egl;
  EXPECT_TRUE(message.starts_with(notice)) << message;
  EXPECT_TRUE(message.ends_with("); X display \"" + x.Display() + "\" shows it instead"))
      << message;
}

// SDL draws the window's frame on Wayland with libdecor, which, installed without its plugins
// (they are only recommended), prints on standard error that it found none. The game then
// asks the compositor for frames without it and prints nothing; a plugin that does not load
// is still told, in a stamped line.
TEST(Wayland, DecorationsWithoutPluginsPrintNothing) {
  if (!Weston::Installed()) GTEST_SKIP() << "weston is not installed (scripts/test installs it)";
  const Xvfb x;
  ASSERT_TRUE(x.Ok());
  const Weston weston("x11-backend.so", {x.EnvDisplay()}, {"--width=640", "--height=480"});
  ASSERT_TRUE(weston.Ok()) << weston.Log();
  const std::string output = westonOutput(x);
  ASSERT_NE(output, "");
  const TempDir none, broken;
  ASSERT_TRUE(none.Ok() && broken.Ok());
  std::ofstream(broken.path + "/libdecor-broken.so") << "not a shared library\n";
  struct Case {
    const char* name;
    std::string plugins;
    const char* says;  // what the line says, nullptr for no line
  };
  const Case cases[] = {
      {"no plugins", none.path, nullptr},
      {"a plugin that does not load", broken.path, "Failed to load plugin"},
  };
  Headless headless;
  // The casing's colour, over a large part of the screen, however small the window.
  const engine::Rgba casing = headless.Screen().At(150, 400);
  auto shown = [&] { return pixelsOf(x.Capture(output), casing) > 5000; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Child game({POMALUNE_BINARY}, joined(weston.ClientEnv(), {"LIBDECOR_PLUGIN_DIR=" + c.plugins}));
    EXPECT_TRUE(Within(20, [&] { return shown(); })) << game.Stderr();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(10), 0);
    // Gone from the output, so that the next game's window is its own.
    EXPECT_TRUE(Within(20, [&] { return !shown(); }));
    if (c.says == nullptr) {
      EXPECT_EQ(game.Stderr(), "");
    } else {
      std::string message;
      ASSERT_TRUE(OneStampedLine(game.Stderr(), &message));
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
}

}  // namespace
