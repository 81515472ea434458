/*
 * Seeds the random stream before any tick, then runs ticks in batches.
 */
#include "lib/replay.h"

#include <utility>

#include "engine/base/random.h"

namespace pomalune {

Replay::Replay(Game start, std::optional<std::uint64_t> seed) : game(std::move(start)) {
  // The stream is shared, so this reseeds other live replays too.
  if (seed) engine::SeedSharedRandom(*seed);
}

engine::Status Replay::Ticks(std::int64_t n) {
  // A zero or negative `n` runs no tick.
  for (std::int64_t i = 0; i < n; ++i) {
    if (engine::Status ticked = Tick(); !ticked) return ticked;
  }
  return {};
}

}  // namespace pomalune
