// screenshot: plays scripted games headless and writes the title, play and game-over frames
// as PNG files, each as the whole 1200 x 896 screen and as the bare 240 x 136 LCD; with
// --window, also as a window of W x H device pixels shows it, fitted and filtered, or only the
// rectangle of the screen from (X0, Y0) to (X1, Y1) with --shown, as the page's close-up does.
//
//   screenshot [--out DIR] [--seed N] [--title-frame N] [--play-ticks N] [--over-ticks N]
//              [--window WxH] [--shown X0,Y0,X1,Y1]
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builtin/builtin.h"
#include "engine/base/bundle.h"
#include "engine/pixels/image.h"
#include "engine/pixels/rescale.h"
#include "lib/assets.h"
#include "lib/config.h"
#include "lib/game.h"
#include "tools/screenshot/png_file.h"
#include "tools/screenshot/scripted.h"

namespace {

using namespace pomalune;

struct Options {
  std::string out = ".";
  std::uint64_t seed = 7;
  std::int64_t titleFrame = 10;
  std::int64_t playTicks = 298;  // two rabbits on the road
  std::int64_t overTicks = 1500;
  int windowW = 0, windowH = 0;  // no window picture when 0
  engine::PixelRect shown;       // the whole screen when empty
};

bool ParseNumber(std::string_view s, auto& into) {
  const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), into);
  return err == std::errc() && end == s.data() + s.size();
}

// "WxH" with both positive.
bool ParseSize(std::string_view s, int& w, int& h) {
  const std::size_t x = s.find('x');
  return x != std::string_view::npos && ParseNumber(s.substr(0, x), w) &&
         ParseNumber(s.substr(x + 1), h) && w > 0 && h > 0;
}

// "X0,Y0,X1,Y1", a rectangle that is not empty.
bool ParseRect(std::string_view s, engine::PixelRect& r) {
  int* const parts[] = {&r.x0, &r.y0, &r.x1, &r.y1};
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = i < 3 ? s.find(',') : s.size();
    if (comma == std::string_view::npos || !ParseNumber(s.substr(0, comma), *parts[i]))
      return false;
    s.remove_prefix(std::min(s.size(), comma + 1));
  }
  return !r.Empty();
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (i + 1 >= argc) return false;
    const std::string_view value = argv[++i];
    const bool ok = flag == "--out"           ? (o.out = value, true)
                    : flag == "--seed"        ? ParseNumber(value, o.seed)
                    : flag == "--title-frame" ? ParseNumber(value, o.titleFrame)
                    : flag == "--play-ticks"  ? ParseNumber(value, o.playTicks)
                    : flag == "--over-ticks"  ? ParseNumber(value, o.overTicks)
                    : flag == "--window"      ? ParseSize(value, o.windowW, o.windowH)
                    : flag == "--shown"       ? ParseRect(value, o.shown)
                                              : false;
    if (!ok || o.titleFrame < 0 || o.playTicks < 0 || o.overTicks < 0) return false;
  }
  return true;
}

// `screen`, or its rectangle `shown`, as a window of w x h device pixels shows it: fitted,
// filtered, black around it.
engine::Image InWindow(const engine::Image& screen, int w, int h, const engine::PixelRect& shown) {
  engine::Image window = engine::NewImage(w, h);
  engine::Rescaler r;
  r.Fit(screen.w, screen.h, w, h, shown);
  r.DrawWhole(screen, {window.pixels.data(), w, h, w * 4, engine::PixelLayout{}});
  return window;
}

// Draws `g`'s frame and writes NAME.png (the screen) and NAME_lcd.png (the LCD), and with a
// window size NAME_window.png.
bool Shoot(Game g, const Options& o, const std::string& name) {
  engine::Image screen = engine::NewImage(ScreenW, ScreenH);
  g.Draw(screen);
  std::vector<std::pair<std::string, const engine::Image*>> files{
      {o.out + "/" + name + ".png", &screen}, {o.out + "/" + name + "_lcd.png", &g.lcd}};
  engine::Image window;
  if (o.windowW > 0) {
    window = InWindow(screen, o.windowW, o.windowH, o.shown);
    files.emplace_back(o.out + "/" + name + "_window.png", &window);
  }
  for (const auto& [path, img] : files) {
    if (auto done = tools::WritePng(path, *img); !done) {
      std::fprintf(stderr, "screenshot: %s\n", done.error().message.c_str());
      return false;
    }
    std::printf("%s\n", path.c_str());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: screenshot [--out DIR] [--seed N] [--title-frame N] [--play-ticks N] "
                 "[--over-ticks N] [--window WxH] [--shown X0,Y0,X1,Y1]\n");
    return 2;
  }
  const engine::MemoryFS bundle = pomalune::BuiltInAssets();
  const auto assets = LoadAssets(bundle);
  if (!assets) {
    std::fprintf(stderr, "screenshot: %s\n", assets.error().message.c_str());
    return 1;
  }
  const bool ok = Shoot(tools::TitleAt(*assets, o.titleFrame), o, "title") &&
                  Shoot(tools::PlayAfter(*assets, o.seed, o.playTicks), o, "play") &&
                  Shoot(tools::OverAfter(*assets, o.seed, o.overTicks), o, "over");
  return ok ? 0 : 1;
}
