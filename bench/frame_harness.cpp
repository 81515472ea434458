// One tick plus one frame in play, for counting instructions under callgrind:
//   valgrind --tool=callgrind --toggle-collect='pomalune::bench::MeasuredFrames*' frame_harness
// counts only the measured frames; the harness prints how many there were, and the pixels
// they uploaded, on standard output.
#include <cstdio>

#include "bench/play_frames.h"

namespace pomalune::bench {

// Not inlined, so that callgrind can collect inside it alone.
[[gnu::noinline]] void MeasuredFrames(PlayFrames& play, int n) {
  for (int i = 0; i < n; ++i) play.Frame();
}

}  // namespace pomalune::bench

int main() {
  constexpr int Frames = 600;  // ten seconds of play
  pomalune::bench::PlayFrames play;
  const std::int64_t before = play.uploaded;
  pomalune::bench::MeasuredFrames(play, Frames);
  std::printf("frames %d uploaded-pixels-per-frame %lld rabbits %zu score %lld\n", Frames,
              static_cast<long long>((play.uploaded - before) / Frames), play.game.rabbits.size(),
              static_cast<long long>(play.game.score));
  return 0;
}
