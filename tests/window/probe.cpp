// A small game for the window tests: it counts its ticks and frames, moves a block between
// five lanes with the arrow keys, shows whether Right is held, and on exit writes what it
// measured to standard error, from the first tick to the last and on the loop's own clock:
//   ticks, frames, seconds   what ran, and in how long
//   cpu                      CPU seconds the process spent
//   pause, burst             the longest pause between two ticks, and how many ticks ran in a
//                            burst right after it
//   forgiven, maybe, stalls  the time between frames that the loop drops after a stall: the
//                            gaps surely longer than its limit, those that may be, and their
//                            count (a gap near the limit is told apart only to the clock's
//                            reading)
//   waited                   the seconds the loop's thread was ready to run but got no
//                            processor
//   window_probe [SECONDS]   ends by itself after SECONDS of ticks; else when closed
#include <SDL.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/loop/run_game.h"
#include "engine/loop/scheduler.h"
#include "tests/window/probe_picture.h"
#include "tests/window/schedstat.h"

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The loop's clock, in seconds.
double now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

int main(int argc, char** argv) {
  const long limit = argc > 1 ? std::strtol(argv[1], nullptr, 10) * 60 : -1;  // ticks
  long ticks = 0, frames = 0;
  int lane = 2;
  bool held = false;
  probe::Frames pictures;
  double first = 0, last = 0, cpuAtFirst = 0, waitedAtFirst = 0;
  // The longest pause between two ticks, and the ticks that ran within half a tick's time of
  // the first one after it: a loop that catches up after a stall runs them back to back.
  double pause = 0;
  long burst = 0;
  double burstStart = 0;
  constexpr double HalfTick = 0.5 / 60;
  // Frames start where their first callback runs, a moment after the loop read its clock.
  constexpr double StallLimit = engine::TickScheduler::MaxCatchUp / 60.0;
  constexpr double Reading = 0.005;  // how far that moment may lie from the loop's reading
  double frameStart = 0, forgiven = 0, maybe = 0;
  long stalls = 0;
  bool drawn = true;  // whether the frame before has been drawn: the next callback starts one
  auto startFrame = [&](double t) {
    if (!drawn) return;
    drawn = false;
    if (ticks > 0) {
      const double gap = t - frameStart;
      if (gap > StallLimit + Reading) forgiven += gap;
      if (gap > StallLimit - Reading) maybe += gap, ++stalls;
    }
    frameStart = t;
  };
  const std::string done = "probe: time is up";

  engine::GameCallbacks game{
      .update = [&](const engine::Keyboard& keys) -> engine::Status {
        const double t = now();
        startFrame(t);
        if (ticks == 0) {
          first = t;
          cpuAtFirst = cpuSeconds();
          waitedAtFirst = xtest::RunDelay("/proc/thread-self/schedstat");
        } else if (const double gap = t - last; gap > pause) {
          pause = gap;
          burst = 1;
          burstStart = t;
        } else if (t - burstStart < HalfTick) {
          ++burst;
        }
        last = t;
        ++ticks;
        if (keys.JustPressed(engine::Key::Left) && lane > 0) --lane;
        if (keys.JustPressed(engine::Key::Right) && lane < probe::Lanes - 1) ++lane;
        held = keys.Duration(engine::Key::Right) > 0;
        if (limit >= 0 && ticks > limit) return engine::Fail(done);
        return {};
      },
      .draw =
          [&](engine::Image& screen) {
            startFrame(now());
            drawn = true;
            ++frames;
            pictures.Show(screen, lane, held);
          },
      .layout = probe::Layout,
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
  std::fprintf(stderr,
               "ticks %ld frames %ld seconds %.4f cpu %.4f pause %.4f burst %ld forgiven %.4f "
               "maybe %.4f stalls %ld waited %.4f\n",
               ticks - 1, frames, last - first, cpuSeconds() - cpuAtFirst, pause, burst, forgiven,
               maybe, stalls, xtest::RunDelay("/proc/thread-self/schedstat") - waitedAtFirst);
  return 0;
}
