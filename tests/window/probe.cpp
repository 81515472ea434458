// A small game for the window tests: it counts its ticks and frames, moves a block between
// five lanes with the arrow keys, shows whether Right is held, and on exit writes what it measured
// to standard error: the ticks, frames, seconds and CPU seconds from the first tick to the last,
// the longest pause between two ticks, and how many ticks ran in a burst right after it.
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
  bool held = false;
  std::array<engine::Image, 2 * probe::Lanes> pictures;  // painted once, copied every frame
  Clock::time_point first, last;
  double cpuAtFirst = 0;
  // The longest pause between two ticks, and the ticks that ran within half a tick's time of
  // the first one after it: a loop that catches up after a stall runs them back to back.
  double pause = 0;
  long burst = 0;
  Clock::time_point burstStart;
  constexpr double HalfTick = 0.5 / 60;
  const std::string done = "probe: time is up";

  engine::GameCallbacks game{
      .update = [&](const engine::Keyboard& keys) -> engine::Status {
        const Clock::time_point now = Clock::now();
        if (ticks == 0) {
          first = now;
          cpuAtFirst = cpuSeconds();
        } else if (const double gap = std::chrono::duration<double>(now - last).count();
                   gap > pause) {
          pause = gap;
          burst = 1;
          burstStart = now;
        } else if (std::chrono::duration<double>(now - burstStart).count() < HalfTick) {
          ++burst;
        }
        last = now;
        ++ticks;
        if (keys.JustPressed(engine::Key::Left) && lane > 0) --lane;
        if (keys.JustPressed(engine::Key::Right) && lane < probe::Lanes - 1) ++lane;
        held = keys.Duration(engine::Key::Right) > 0;
        if (limit >= 0 && ticks > limit) return engine::Fail(done);
        return {};
      },
      .draw =
          [&](engine::Image& screen) {
            ++frames;
            engine::Image& p = pictures[static_cast<std::size_t>(lane * 2 + held)];
            if (p.w != screen.w || p.h != screen.h) {
              p = engine::NewImage(screen.w, screen.h);
              probe::Paint(p, lane, held);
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
  std::fprintf(stderr, "ticks %ld frames %ld seconds %.4f cpu %.4f pause %.4f burst %ld\n",
               ticks - 1, frames, seconds, cpuSeconds() - cpuAtFirst, pause, burst);
  return 0;
}
