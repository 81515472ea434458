// The shipped game in a real window under an Xvfb of each test's own: its window, its
// picture against the game's own drawing rendered here, its keys, and how it ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>

#include "lib/config.h"
#include "lib/game.h"
#include "tests/window/game_session.h"

namespace {

using namespace xtest;

TEST(GameWindow, OpensAsPomaluneAt450By336WithTheProgramsClass) {
  Pomalune p;
  ASSERT_NE(p.Window(), "");
  const auto g = p.x.WindowGeometry(p.Window());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->w, 450);
  EXPECT_EQ(g->h, 336);
  EXPECT_EQ(p.x.Run({POMALUNE_X11_HELPER, "class", p.Window()}).out, "pomalune pomalune\n");
}

TEST(GameWindow, At1200By896ShowsTheLogicalScreenPixelForPixel) {
  Pomalune p;
  ASSERT_NE(p.Window(), "");
  const engine::Image capture = p.CaptureScreen();
  ASSERT_EQ(capture.w, 1200);
  Headless h;
  const engine::Image want = h.Screen();
  // Outside the LCD the frame does not change: the artwork and the black bands exactly.
  int wrong = 0;
  for (int y = 0; y < 896; ++y) {
    for (int x = 0; x < 1200; ++x) {
      if (!onLcd(x, y) && !(capture.At(x, y) == want.At(x, y)) && wrong++ < 5) {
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
  ASSERT_NE(p.Window(), "");
  p.Start();
  ASSERT_TRUE(p.WaitFor(showsLane(2), 10));
  p.Xdotool({"key", "Right"});  // a tap between two ticks
  EXPECT_TRUE(p.WaitFor(showsLane(3), 10));
  p.Xdotool({"key", "--delay", "80", "Left", "Left", "Left"});
  EXPECT_TRUE(p.WaitFor(showsLane(0), 10));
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
    ASSERT_NE(p.Window(), "");
    if (c.state != pomalune::StateTitle) p.Start();
    // Three rabbits in the middle lane end the game; a couple of minutes bring them surely.
    if (c.state == pomalune::StateOver) {
      ASSERT_TRUE(p.WaitFor(showsGameOver, 150));
    }
    if (c.signal == 0) {
      EXPECT_EQ(p.Close(), 0);
    } else {
      p.game.Signal(c.signal);
    }
    EXPECT_EQ(p.game.Wait(10), 0);
    EXPECT_EQ(p.game.Stdout(), "");
    EXPECT_EQ(p.game.Stderr(), "");
  }
}

TEST(GameWindow, WithoutADisplayLogsOneStampedLineAndFails) {
  struct Case {
    const char* display;  // "" leaves DISPLAY unset
    const char* message;
  };
  for (const Case c : {Case{"", "open window: no display could be opened: DISPLAY is not set"},
                       Case{":9999",
                            "open window: no display could be opened: cannot connect to X display "
                            "\":9999\""}}) {
    SCOPED_TRACE(c.display);
    const std::vector<std::string> env =
        *c.display
            ? std::vector<std::string>{std::string("DISPLAY=") + c.display, "WAYLAND_DISPLAY"}
            : std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY"};
    const Output o = xtest::Run({POMALUNE_BINARY}, env, 20);
    EXPECT_EQ(o.status, 1) << "a signal counts as 128 and more";
    EXPECT_EQ(o.out, "");
    std::string message;
    ASSERT_TRUE(OneStampedLine(o.err, &message));
    EXPECT_EQ(message, c.message);
  }
}

}  // namespace
