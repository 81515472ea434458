// The shipped game in a real window under an Xvfb of the test's own, and what the tests judge
// its captures and its log line by: the game's own drawing made here without a window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "builtin/builtin.h"
#include "engine/base/bundle.h"
#include "lib/assets.h"
#include "lib/config.h"
#include "lib/game.h"
#include "tests/window/xserver.h"

namespace xtest {

// What makes Mesa's GL driver fail in the game's process alone: a software rasteriser that
// does not exist, which Mesa 22 (Debian 12) and Mesa 25 (Debian 13) alike refuse while
// loading. The driver's search path would not do: Mesa 25 has its drivers in one library
// and looks in no path for them.
inline const std::string NoGlDriver = "GALLIUM_DRIVER=nonexistent";
// What Mesa prints then, on both, whatever it adds around it.
inline const std::string NoGlDriverSays = "glx: failed to create drisw screen";

// The game's own drawing, made here without a window.
struct Headless {
  engine::MemoryFS fs = pomalune::BuiltInAssets();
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

// Pixels of the logical screen off the LCD where `capture` differs from `want`, the first few
// of them reported as failures.
inline int mismatchesOutsideLcd(const engine::Image& capture, const engine::Image& want) {
  int wrong = 0;
  for (int y = 0; y < pomalune::ScreenH; ++y) {
    for (int x = 0; x < pomalune::ScreenW; ++x) {
      if (!onLcd(x, y) && !(capture.At(x, y) == want.At(x, y)) && wrong++ < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y;
      }
    }
  }
  return wrong;
}

inline bool black(engine::Rgba p) {
  return p.r < 8 && p.g < 8 && p.b < 8;
}

// The shipped game on its own X server.
struct Pomalune : WindowSession {
  // `command` runs the game, possibly under another program; its window may take
  // `windowSeconds` to show. `serverOptions` go to its X server.
  explicit Pomalune(std::vector<std::string> env = {},
                    const std::vector<std::string>& command = {POMALUNE_BINARY},
                    double windowSeconds = 20, const std::vector<std::string>& serverOptions = {})
      : WindowSession("Pomalune", command, std::move(env), "1600x1200x24", windowSeconds, {},
                      serverOptions) {}

  // Resizes the window to w x h and captures a frame drawn at that size: one where the
  // artwork shows at (600, 100) of the logical screen, fitted into the window by its scale
  // `scale` and offset (`left`, `top`). An empty image when none shows within `seconds`.
  engine::Image CaptureAt(int w, int h, double scale, int left, int top,
                          double seconds = 20) const {
    const int ax = left + static_cast<int>(600 * scale), ay = top + static_cast<int>(100 * scale);
    auto drawn = [&](const engine::Image& img) { return !black(img.At(ax, ay)); };
    if (WindowSession::CaptureAt(w, h, drawn, seconds).w == 0) return {};
    // A little later, so that a frame drawn before the resize settled has been replaced.
    xtest::Pause(0.2);
    engine::Image img = x.Capture(Window());
    return img.w == w && img.h == h && drawn(img) ? img : engine::Image{};
  }
  // A frame at the logical screen's own size, 1200 x 896.
  engine::Image CaptureScreen(double seconds = 20) const {
    return CaptureAt(1200, 896, 1, 0, 0, seconds);
  }
  // Waits until a capture passes `test`, for at most `seconds`.
  bool WaitFor(const std::function<bool(const engine::Image&)>& test, double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
      const double left =
          std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
      if (test(CaptureScreen(std::max(left, 1.0)))) return true;
      xtest::Pause(0.25);
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }
  void Start() const {
    Focus();
    Xdotool({"key", "space"});
  }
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

// Taps `keys` (xdotool's key arguments) and waits for the scooter to show in `lane`. A player
// left in the middle lane while the tests look may lose meanwhile, on a slow machine sooner:
// then a new game starts, in the middle lane, and the keys go again, a few times at most.
inline bool Steer(const Pomalune& p, const std::vector<std::string>& keys, int lane,
                  double seconds = 10) {
  std::vector<std::string> tap = {"key"};
  tap.insert(tap.end(), keys.begin(), keys.end());
  for (int game = 0; game < 3; ++game) {
    p.Focus();
    p.Xdotool(tap);
    if (p.WaitFor(showsLane(lane), seconds)) return true;
    if (!p.WaitFor(showsGameOver, seconds)) return false;
    p.Start();
    if (!p.WaitFor(showsLane(2), seconds)) return false;
  }
  return false;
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
