// The shipped game in a real window under an Xvfb of the test's own, and what the tests judge
// its captures and its log line by: the game's own drawing made here without a window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/bundle.h"
#include "lib/assets.h"
#include "lib/config.h"
#include "lib/game.h"
#include "tests/window/xserver.h"

namespace xtest {

// The game's own drawing, made here without a window.
struct Headless {
  engine::MemoryFS fs = engine::BuiltInAssets();
  pomalune::Assets assets;
  pomalune::Game game;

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
inline engine::Rgba lcdPixelOnScreen(const engine::Image& screen, int i, int j) {
  const int x = static_cast<int>(pomalune::LcdDrawX + (i + 0.5) * pomalune::LcdScale);
  const int y = static_cast<int>(pomalune::LcdDrawY + (j + 0.5) * pomalune::LcdScale);
  return screen.At(x, y);
}

// LCD pixels in [x0, x1) x [y0, y1) whose blocks on `screen` differ from `lcd`.
inline int lcdMismatches(const engine::Image& screen, const engine::Image& lcd, int x0, int y0,
                         int x1, int y1) {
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

// Whether (x, y) of the logical screen lies on the LCD, whose picture changes from tick to tick.
inline bool onLcd(int x, int y) {
  return x >= 330 && x < 870 && y >= 249 && y < 556;
}

inline bool black(engine::Rgba p) {
  return p.r < 8 && p.g < 8 && p.b < 8;
}

struct Pomalune {
  Xvfb x;
  Child game;
  std::string window;

  // `command` runs the game, possibly under another program; its window may take
  // `windowSeconds` to show.
  explicit Pomalune(std::vector<std::string> env = {},
                    const std::vector<std::string>& command = {POMALUNE_BINARY},
                    double windowSeconds = 20)
      : x(),
        game(command, withDisplay(x, std::move(env))),
        window(x.FindWindow("Pomalune", windowSeconds)) {}
  static std::vector<std::string> withDisplay(const Xvfb& x, std::vector<std::string> env) {
    env.push_back(x.EnvDisplay());
    return env;
  }

  void Xdotool(std::vector<std::string> args) const {
    args.insert(args.begin(), "/usr/bin/xdotool");
    EXPECT_EQ(x.Run(args).status, 0);
  }
  // Resizes the window to w x h and captures a frame drawn at that size: one where the
  // artwork shows at (600, 100) of the logical screen, fitted into the window by its scale
  // `scale` and offset (`left`, `top`).
  engine::Image CaptureAt(int w, int h, double scale, int left, int top) const {
    Xdotool({"windowmove", window, "0", "0"});
    Xdotool({"windowsize", window, std::to_string(w), std::to_string(h)});
    const int ax = left + static_cast<int>(600 * scale), ay = top + static_cast<int>(100 * scale);
    for (int tries = 0; tries < 100; ++tries) {
      xtest::Pause(0.1);
      engine::Image img = x.Capture(window);
      if (img.w == w && img.h == h && !black(img.At(ax, ay))) {
        xtest::Pause(0.2);
        return x.Capture(window);
      }
    }
    return {};
  }
  // A frame at the logical screen's own size, 1200 x 896.
  engine::Image CaptureScreen() const { return CaptureAt(1200, 896, 1, 0, 0); }
  // Waits until a capture passes `test`.
  bool WaitFor(const std::function<bool(const engine::Image&)>& test, double seconds) const {
    for (double t = 0; t < seconds; t += 0.25) {
      if (test(CaptureScreen())) return true;
      xtest::Pause(0.25);
    }
    return false;
  }
  void Focus() const { Xdotool({"windowfocus", "--sync", window}); }
  void Start() const {
    Focus();
    Xdotool({"key", "space"});
  }
  // Asks the window to close, as a window manager's close button does.
  int Close() const { return x.Run({POMALUNE_X11_HELPER, "close", window}).status; }
};

// The lane whose scooter a capture shows, judged on the bottom rows of the LCD against
// the game drawn here with the scooter in each lane; -1 when the lanes look alike.
inline int laneShown(const engine::Image& capture) {
  if (capture.w != 1200) return -1;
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

// A test of captures for the scooter in `lane`. The scooter blinks for a while after a miss,
// and a rabbit may cover it, so a single capture cannot always tell.
inline std::function<bool(const engine::Image&)> showsLane(int lane) {
  return [lane](const engine::Image& capture) { return laneShown(capture) == lane; };
}

// Whether a capture shows the game-over box, judged on its "GAME OVER" line, which covers
// whatever the field holds.
inline bool showsGameOver(const engine::Image& capture) {
  Headless h;
  h.game.state = pomalune::StateOver;
  h.game.drawOver(h.game.lcd);
  return capture.w == 1200 && lcdMismatches(capture, h.game.lcd, 61, 51, 179, 65) == 0;
}

// Whether `err` is exactly one log line, "YYYY/MM/DD HH:MM:SS message\n"; gives the message.
inline ::testing::AssertionResult OneStampedLine(const std::string& err, std::string* message) {
  const std::string stamp = "dddd/dd/dd dd:dd:dd ";
  bool stamped = err.size() > stamp.size();
  for (std::size_t i = 0; stamped && i < stamp.size(); ++i) {
    stamped = stamp[i] == 'd' ? std::isdigit(static_cast<unsigned char>(err[i])) != 0
                              : err[i] == stamp[i];
  }
  if (!stamped || err.find('\n') != err.size() - 1) {
    return ::testing::AssertionFailure() << "not one stamped log line: \"" << err << "\"";
  }
  *message = err.substr(stamp.size(), err.size() - stamp.size() - 1);
  return ::testing::AssertionSuccess();
}

}  // namespace xtest
