// LoadAssets once, in a process of its own, as the game's start-up runs it: nothing of the
// pictures' memory, the decoders' tables or the caches is warm yet. scripts/bench runs it
// many times and takes the median. Writes one line to standard output:
//   load-assets-ms MS cpu-ms MS minor-faults N
// where the CPU time is the process's own, which a busy machine's waits for a core leave out.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "builtin/builtin.h"
#include "engine/base/bundle.h"
#include "lib/assets.h"

namespace {

long minorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

double cpuMs() {
  std::timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main() {
  const engine::MemoryFS assetsFS = pomalune::BuiltInAssets();
  const long faults = minorFaults();
  const double cpu = cpuMs();
  const auto start = std::chrono::steady_clock::now();
  auto assets = pomalune::LoadAssets(assetsFS);
  const auto end = std::chrono::steady_clock::now();
  const double cpuUsed = cpuMs() - cpu;
  if (!assets) {
    std::fprintf(stderr, "%s\n", assets.error().message.c_str());
    return 1;
  }
  std::printf("load-assets-ms %.3f cpu-ms %.3f minor-faults %ld\n",
              std::chrono::duration<double, std::milli>(end - start).count(), cpuUsed,
              minorFaults() - faults);
  return 0;
}
