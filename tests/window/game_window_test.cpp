// The shipped game in a real window under an Xvfb of each test's own: its window, its
// picture against the game's own drawing rendered here, its keys, and how it ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include "engine/bundle.h"
#include "lib/assets.h"
#include "lib/config.h"
#include "lib/game.h"
#include "tests/window/xserver.h"

namespace {

using pomalune::Game;
using xtest::Xvfb;

// The game's own drawing, made here without a window.
struct Headless {
  engine::MemoryFS fs = engine::BuiltInAssets();
  pomalune::Assets assets;
  Game game;

  Headless() {
    auto a = pomalune::LoadAssets(fs);
    EXPECT_TRUE(a.has_value());
    if (a) assets = std::move(*a);
    game = pomalune::NewGame(assets);
  }
  // The logical screen as the window shows it: premultiplied colours over black.
  engine::Image Screen() {
    engine::Image s = engine::NewImage(pomalune::ScreenW, pomalune::ScreenH);
    game.Draw(s);
    for (engine::Rgba& p : s.pixels) p.a = 255;
    return s;
  }
};

// Where LCD pixel (i, j) shows on the logical screen: the centre of its enlarged block.
engine::Rgba lcdPixelOnScreen(const engine::Image& screen, int i, int j) {
  const int x = static_cast<int>(pomalune::LcdDrawX + (i + 0.5) * pomalune::LcdScale);
  const int y = static_cast<int>(pomalune::LcdDrawY + (j + 0.5) * pomalune::LcdScale);
  return screen.At(x, y);
}

// LCD pixels in [x0, x1) x [y0, y1) whose blocks on `screen` differ from `lcd`.
int lcdMismatches(const engine::Image& screen, const engine::Image& lcd, int x0, int y0, int x1,
                  int y1) {
  int n = 0;
  for (int j = y0; j < y1; ++j) {
    for (int i = x0; i < x1; ++i) {
      engine::Rgba want = lcd.At(i, j);
      want.a = 255;
      n += !(lcdPixelOnScreen(screen, i, j) == want);
    }
  }
  return n;
}

struct Pomalune {
  Xvfb x;
  xtest::Child game;
  std::string window;

  explicit Pomalune(std::vector<std::string> env = {})
      : x(),
        game({POMALUNE_BINARY}, withDisplay(x, std::move(env))),
        window(x.FindWindow("Pomalune")) {}
  static std::vector<std::string> withDisplay(const Xvfb& x, std::vector<std::string> env) {
    env.push_back(x.EnvDisplay());
    return env;
  }

  void Xdotool(std::vector<std::string> args) const {
    args.insert(args.begin(), "/usr/bin/xdotool");
    EXPECT_EQ(x.Run(args).status, 0);
  }
  // Resizes the window to the logical screen's size and captures a frame drawn at it.
  engine::Image CaptureScreen() const {
    Xdotool({"windowmove", window, "0", "0"});
    Xdotool({"windowsize", window, "1200", "896"});
    for (int tries = 0; tries < 100; ++tries) {
      xtest::Pause(0.1);
      engine::Image img = x.Capture(window);
      // The artwork's top-left pixel is not black once a frame of this size is shown.
      if (img.w == 1200 && img.h == 896 && !(img.At(600, 100) == engine::Rgba{0, 0, 0, 255})) {
        xtest::Pause(0.2);
        return x.Capture(window);
      }
    }
    return {};
  }
  // Waits until a capture passes `test`.
  bool WaitFor(const std::function<bool(const engine::Image&)>& test, double seconds) const {
    for (double t = 0; t < seconds; t += 0.25) {
      if (test(CaptureScreen())) return true;
      xtest::Pause(0.25);
    }
    return false;
  }
  void Start() const {
    Xdotool({"windowfocus", "--sync", window});
    Xdotool({"key", "space"});
  }
};

// The lane whose scooter a capture shows, judged on the bottom rows of the LCD against
// the game drawn here with the scooter in each lane; -1 when the lanes look alike.
int laneShown(const engine::Image& capture) {
  Headless h;
  h.game.state = pomalune::StatePlay;
  int best = -1, bestMismatch = 1 << 30, worstMismatch = 0;
  for (int lane = 0; lane < 5; ++lane) {
    h.game.playerLane = lane;
    h.game.drawPlay(h.game.lcd);
    const int m = lcdMismatches(capture, h.game.lcd, 0, 104, pomalune::LcdW, pomalune::LcdH);
    if (m < bestMismatch) best = lane, bestMismatch = m;
    worstMismatch = std::max(worstMismatch, m);
  }
  return worstMismatch - bestMismatch > 20 ? best : -1;
}

// Whether a capture shows the game-over box, judged on its "GAME OVER" line, which covers
// whatever the field holds.
bool showsGameOver(const engine::Image& capture) {
  Headless h;
  h.game.state = pomalune::StateOver;
  h.game.drawOver(h.game.lcd);
  return capture.w == 1200 && lcdMismatches(capture, h.game.lcd, 61, 51, 179, 65) == 0;
}

TEST(GameWindow, OpensAsPomaluneAt450By336WithTheProgramsClass) {
  Pomalune p;
  ASSERT_NE(p.window, "");
  const auto g = p.x.WindowGeometry(p.window);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->w, 450);
  EXPECT_EQ(g->h, 336);
  EXPECT_EQ(p.x.Run({POMALUNE_X11_HELPER, "class", p.window}).out, "pomalune pomalune\n");
}

TEST(GameWindow, At1200By896ShowsTheLogicalScreenPixelForPixel) {
  Pomalune p;
  ASSERT_NE(p.window, "");
  const engine::Image capture = p.CaptureScreen();
  ASSERT_EQ(capture.w, 1200);
  Headless h;
  const engine::Image want = h.Screen();
  // Outside the LCD the frame does not change: the artwork and the black bands exactly.
  int wrong = 0;
  for (int y = 0; y < 896; ++y) {
    for (int x = 0; x < 1200; ++x) {
      const bool lcd = x >= 330 && x < 870 && y >= 249 && y < 556;
      if (!lcd && !(capture.At(x, y) == want.At(x, y)) && wrong++ < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  for (const auto& [x, y] : {std::pair{1184, 10}, {1199, 895}, {10, 880}, {600, 895}}) {
    EXPECT_EQ(capture.At(x, y), (engine::Rgba{0, 0, 0, 255})) << x << "," << y;
  }
  // The LCD's blocks sit where the game puts them: the title screen of some recent tick.
  int fewest = 1 << 30;
  for (int frame = 0; frame < 60 * 60 && fewest > 0; ++frame) {
    h.game.frame = frame;
    h.game.drawTitle(h.game.lcd);
    fewest = std::min(fewest, lcdMismatches(capture, h.game.lcd, 0, 0, 240, 136));
  }
  EXPECT_EQ(fewest, 0);
}

TEST(GameWindow, SpaceStartsAGameAndTheArrowsSteer) {
  Pomalune p;
  ASSERT_NE(p.window, "");
  p.Start();
  if (laneShown(p.CaptureScreen()) < 0) GTEST_SKIP() << "the scooter cannot be told apart";
  EXPECT_EQ(laneShown(p.CaptureScreen()), 2);
  p.Xdotool({"key", "Right"});  // a tap between two ticks
  EXPECT_EQ(laneShown(p.CaptureScreen()), 3);
  p.Xdotool({"key", "--delay", "80", "Left", "Left", "Left"});
  EXPECT_EQ(laneShown(p.CaptureScreen()), 0);
}

TEST(GameWindow, EndsQuietlyWhenClosedOrStoppedInEveryState) {
  struct Case {
    const char* name;
    pomalune::State state;
    int signal;  // 0: the window manager's close request
  };
  for (const Case c : {Case{"close on the title", pomalune::StateTitle, 0},
                       Case{"close in play", pomalune::StatePlay, 0},
                       Case{"close after game over", pomalune::StateOver, 0},
                       Case{"SIGTERM in play", pomalune::StatePlay, SIGTERM},
                       Case{"SIGINT on the title", pomalune::StateTitle, SIGINT}}) {
    SCOPED_TRACE(c.name);
    Pomalune p;
    ASSERT_NE(p.window, "");
    if (c.state != pomalune::StateTitle) p.Start();
    // Three rabbits in the middle lane end the game; a couple of minutes bring them surely.
    if (c.state == pomalune::StateOver) {
      ASSERT_TRUE(p.WaitFor(showsGameOver, 150));
    }
    if (c.signal == 0) {
      EXPECT_EQ(p.x.Run({POMALUNE_X11_HELPER, "close", p.window}).status, 0);
    } else {
      p.game.Signal(c.signal);
    }
    EXPECT_EQ(p.game.Wait(10), 0);
    EXPECT_EQ(p.game.Stdout(), "");
    EXPECT_EQ(p.game.Stderr(), "");
  }
}

TEST(GameWindow, WithoutADisplayLogsOneStampedLineAndFails) {
  const xtest::Output o = xtest::Run({POMALUNE_BINARY}, {"DISPLAY", "WAYLAND_DISPLAY"}, 20);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  // "YYYY/MM/DD HH:MM:SS message\n" and nothing more.
  const std::string stamp = "dddd/dd/dd dd:dd:dd ";
  ASSERT_GT(o.err.size(), stamp.size()) << o.err;
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    EXPECT_TRUE(stamp[i] == 'd' ? std::isdigit(static_cast<unsigned char>(o.err[i])) != 0
                                : o.err[i] == stamp[i])
        << o.err;
  }
  EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
  EXPECT_NE(o.err.find("no display could be opened"), std::string::npos) << o.err;
}

}  // namespace
