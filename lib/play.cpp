// One tick of play: steering, spawning, moving the rabbits and resolving those that arrive.
#include <algorithm>

#include "lib/config.h"
#include "lib/game.h"
#include "lib/input.h"

namespace pomalune {

namespace {

constexpr std::int64_t SteerHold = 12;     // ticks before a held steering key repeats
constexpr std::int64_t SteerPeriod = 6;    // ticks between repeats
constexpr std::int64_t BaseInterval = 70;  // spawn interval at score 0, in ticks
constexpr std::int64_t ShortestInterval = 22;
constexpr std::int64_t HitBlink = 12;  // flash after a miss
constexpr std::int64_t MissesToEnd = 3;

}  // namespace

void Game::updatePlay(const engine::Keyboard& keys) {
  using engine::Key;
  if (pressedRepeat(keys, Key::Left, SteerHold, SteerPeriod) && playerLane > 0) --playerLane;
  if (pressedRepeat(keys, Key::Right, SteerHold, SteerPeriod) && playerLane < LaneCount - 1) ++playerLane;

  ++spawnTimer;
  // One tick shorter for every two points, down to the shortest.
  const std::int64_t interval = std::max(BaseInterval - score / 2, ShortestInterval);
  if (spawnTimer >= interval) {
    spawnTimer = 0;
    rabbits.push_back(newRabbit(score));
  }

  // From the back, so that removing one leaves the indices still to visit in place.
  for (std::size_t i = rabbits.size(); i-- > 0;) {
    Rabbit& r = rabbits[i];
    r.T += r.Speed;
    if (r.T < 1) continue;
    if (r.Lane == playerLane) {
      ++miss;
      flash = HitBlink;
      if (miss >= MissesToEnd) state = StateOver;
    } else {
      ++score;
    }
    rabbits.erase(rabbits.begin() + static_cast<std::ptrdiff_t>(i));
  }

  if (flash > 0) --flash;
}

}  // namespace pomalune
