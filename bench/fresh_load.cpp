// LoadAssets once, in a process of its own, as the game's start-up runs it: nothing of the
// pictures' memory, the decoders' tables or the caches is warm yet. scripts/bench runs it
// many times and takes the median. Writes one line to standard output:
//   load-assets-ms MS minor-faults N
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "engine/bundle.h"
#include "lib/assets.h"

namespace {

long minorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

}  // namespace

int main() {
  const engine::MemoryFS assetsFS = engine::BuiltInAssets();
  const long faults = minorFaults();
  const auto start = std::chrono::steady_clock::now();
  auto assets = pomalune::LoadAssets(assetsFS);
  const auto end = std::chrono::steady_clock::now();
  if (!assets) {
    std::fprintf(stderr, "%s\n", assets.error().message.c_str());
    return 1;
  }
  std::printf("load-assets-ms %.3f minor-faults %ld\n",
              std::chrono::duration<double, std::milli>(end - start).count(),
              minorFaults() - faults);
  return 0;
}
