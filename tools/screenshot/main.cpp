// screenshot: plays scripted games headless and writes the title, play and game-over frames
// as PNG files, each as the whole 1200 x 896 screen and as the bare 240 x 136 LCD.
//
//   screenshot [--out DIR] [--seed N] [--title-frame N] [--play-ticks N] [--over-ticks N]
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/bundle.h"
#include "engine/image.h"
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
};

bool ParseNumber(std::string_view s, auto& into) {
  const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), into);
  return err == std::errc() && end == s.data() + s.size();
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
                                              : false;
    if (!ok || o.titleFrame < 0 || o.playTicks < 0 || o.overTicks < 0) return false;
  }
  return true;
}

// Draws `g`'s frame and writes NAME.png (the screen) and NAME_lcd.png (the LCD).
bool Shoot(Game g, const Options& o, const std::string& name) {
  engine::Image screen = engine::NewImage(ScreenW, ScreenH);
  g.Draw(screen);
  for (const auto& [path, img] : {std::pair{o.out + "/" + name + ".png", &screen},
                                  std::pair{o.out + "/" + name + "_lcd.png", &g.lcd}}) {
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
                 "[--over-ticks N]\n");
    return 2;
  }
  const engine::MemoryFS bundle = engine::BuiltInAssets();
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
