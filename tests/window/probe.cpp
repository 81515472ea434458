// A small game for the window tests: it counts its ticks and frames, moves a block between
// five lanes with the arrow keys, and on exit writes what it measured to standard error.
//   window_probe [SECONDS]   ends by itself after SECONDS of ticks; else when closed
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/window.h"
#include "tests/window/probe_picture.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const long limit = argc > 1 ? std::strtol(argv[1], nullptr, 10) * 60 : -1;  // ticks
  long ticks = 0, frames = 0;
  int lane = 2;
  std::array<engine::Image, probe::Lanes> pictures;  // painted once, copied every frame
  Clock::time_point first, last;
  double cpuAtFirst = 0;
  const std::string done = "probe: time is up";

  engine::GameCallbacks game{
      .update = [&](const engine::Keyboard& keys) -> engine::Status {
        last = Clock::now();
        if (ticks == 0) {
          first = last;
          cpuAtFirst = cpuSeconds();
        }
        ++ticks;
        if (keys.JustPressed(engine::Key::Left) && lane > 0) --lane;
        if (keys.JustPressed(engine::Key::Right) && lane < probe::Lanes - 1) ++lane;
        if (limit >= 0 && ticks > limit) return engine::Fail(done);
        return {};
      },
      .draw =
          [&](engine::Image& screen) {
            ++frames;
            engine::Image& p = pictures[static_cast<std::size_t>(lane)];
            if (p.w != screen.w || p.h != screen.h) {
              p = engine::NewImage(screen.w, screen.h);
              probe::Paint(p, lane);
            }
            screen.pixels = p.pixels;
          },
      .layout =
          [](int, int) {
            return engine::Size{probe::ScreenW, probe::ScreenH};
          },
  };
  engine::WindowSettings settings;
  settings.width = 450;
  settings.height = 336;
  settings.title = "Probe";
  settings.resizable = true;
  const engine::Status ran = engine::RunGame(game, settings);
  if (!ran && ran.error().message != done) {
    std::fprintf(stderr, "%s\n", ran.error().message.c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(last - first).count();
  std::fprintf(stderr, "ticks %ld frames %ld seconds %.4f cpu %.4f\n", ticks - 1, frames, seconds,
               cpuSeconds() - cpuAtFirst);
  return 0;
}
