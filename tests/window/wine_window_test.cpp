// The Windows build's game under wine, on an Xvfb of each test's own: its title screen against
// the game's own drawing made here, its keys, and how it tells a fatal error. The Windows
// build's tests run these (tests/windows/): POMALUNE_WINDOWS_GAME names its pomalune.exe and
// POMALUNE_WINE the runner that starts a program of that build under wine. Without them there
// is no Windows game to try, and the tests are skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/window/game_session.h"

namespace {

using namespace xtest;

// wine starts slowly on a busy machine: its server, its desktop process, then the game.
constexpr double WineSeconds = 60;

std::string envOr(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// The command that runs the Windows game under wine, once wine's desktop process of another
// test, on another display, has ended: straight from the test, which keeps its standard
// error, or as the desktop starts a program from its icon, with no standard handles at all
// (wine's start, which waits for the game and ends with its status).
std::vector<std::string> underWine(bool fromTheDesktop) {
  const std::string wine = envOr("POMALUNE_WINE"), game = envOr("POMALUNE_WINDOWS_GAME");
  if (fromTheDesktop) return {wine, "--alone", "start", "/wait", "/unix", game};
  return {wine, "--alone", game};
}

class WineWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (envOr("POMALUNE_WINE").empty() || envOr("POMALUNE_WINDOWS_GAME").empty()) {
      GTEST_SKIP() << "no Windows build named in POMALUNE_WINE and POMALUNE_WINDOWS_GAME";
    }
  }
};

// The Windows game under wine, on a desktop with a window manager: wine 10 (Debian 13) takes
// a new size for its window only from a window manager, as Windows takes it only from the
// user, where wine 8 took it from any program that resized the window.
struct WindowsGame : Pomalune {
  explicit WindowsGame(std::vector<std::string> env = {}, bool fromTheDesktop = false)
      : Pomalune(std::move(env), underWine(fromTheDesktop), WineSeconds),
        wm({"/usr/bin/openbox"}, {x.EnvDisplay()}) {}
  xtest::Child wm;
};

TEST_F(WineWindow, TheTitleScreenIsTheNativeGamesOutsideTheLcd) {
  WindowsGame p;
  ASSERT_NE(p.Window(), "");
  const engine::Image capture = p.CaptureScreen(WineSeconds);
  ASSERT_EQ(capture.w, 1200);
  Headless h;
  EXPECT_EQ(mismatchesOutsideLcd(capture, h.Screen()), 0);
}

// Windows' DPI, set in the prefix's registry while one lives, as a user's display settings
// set it; put back to wine's default, 96, after.
struct Dpi {
  explicit Dpi(int dpi) {
    set({"add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", std::to_string(dpi), "/f"});
  }
  ~Dpi() { set({"delete", key, "/v", "LogPixels", "/f"}); }
  static void set(const std::vector<std::string>& args) {
    std::vector<std::string> command = {envOr("POMALUNE_WINE"), "--alone", "reg"};
    command.insert(command.end(), args.begin(), args.end());
    EXPECT_EQ(xtest::Run(command, {}, WineSeconds).status, 0) << args[0];
  }
  static constexpr const char* key = "HKCU\\Control Panel\\Desktop";
};

// The window opens at 450 x 336 times the monitor's scale, its DPI over 96, and the pointer
// is in the same pixels: a click on the drawn START button's middle there starts a game. (wine
// tells every program the DPI as it is, aware of it or not, so this does not try the
// manifest's awareness, which keeps Windows from stretching the window's pixels.)
TEST_F(WineWindow, At144DpiOpensAt675By504AndAClickOnStartStartsAGame) {
  const Dpi dpi(144);
  WindowsGame p;
  const std::string window = p.Window();
  ASSERT_NE(window, "");
  const auto g = p.x.WindowGeometry(window);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->w, 675);
  EXPECT_EQ(g->h, 504);
  // The button's middle, (88, 712) of the logical screen, at the window's scale of 675 / 1200.
  const double scale = 675 / 1200.0;
  const int x = static_cast<int>(88 * scale), y = static_cast<int>(712 * scale);
  p.Xdotool({"mousemove", "--window", window, "--sync", std::to_string(x), std::to_string(y)});
  p.Xdotool({"click", "1"});
  EXPECT_TRUE(p.WaitFor(showsLane(2), WineSeconds));
}

TEST_F(WineWindow, SpaceStartsAGameAndLeftSteers) {
  WindowsGame p;
  ASSERT_NE(p.Window(), "");
  p.Start();
  ASSERT_TRUE(p.WaitFor(showsLane(2), WineSeconds));
  EXPECT_TRUE(Steer(p, {"Left"}, 1, WineSeconds));
}

// A video driver that does not exist stops the game before its window. With standard error
// kept, that is one stamped line there; started as from its icon, with none, the same stop
// waits in a message box titled "Pomalune" until the player dismisses it.
TEST_F(WineWindow, AVideoDriverThatDoesNotExistIsOneLineOrAMessageBox) {
  const std::string noDriver = "SDL_VIDEODRIVER=no-such-driver";
  {
    SCOPED_TRACE("standard error kept");
    Output o = xtest::Run(underWine(false), {noDriver}, WineSeconds);
    EXPECT_EQ(o.status, 1);
    // Windows' standard error, in text mode, ends the line with a carriage return too.
    if (o.err.ends_with("\r\n")) o.err.erase(o.err.size() - 2, 1);
    std::string message;
    ASSERT_TRUE(OneStampedLine(o.err, &message));
    EXPECT_EQ(message, "open window: initialise video: no-such-driver not available");
  }
  {
    SCOPED_TRACE("started as from its icon");
    WindowsGame box({noDriver}, true);
    const std::string window = box.Window();
    ASSERT_NE(window, "") << "no message box";
    const auto g = box.x.WindowGeometry(window);
    ASSERT_TRUE(g);
    EXPECT_LT(g->h, 336) << "a message box, not the game's window";
    EXPECT_FALSE(box.game.Wait(1)) << "the game ended without waiting for the player";
    box.Xdotool({"windowfocus", "--sync", window});
    box.Xdotool({"key", "Return"});
    EXPECT_EQ(box.game.Wait(WineSeconds), 1);
  }
}

}  // namespace
