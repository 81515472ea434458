// A million ticks of random key mashing: every rule invariant holds after every tick, and
// playing more games does not take more memory.
#include <gtest/gtest.h>

#include <random>

#include "engine/base/random.h"
#include "lib/game.h"
#include "tests/driver.h"

namespace {

using engine::Key;
using namespace pomalune;

constexpr Key Mashed[] = {Key::Left, Key::Right, Key::Space, Key::Enter, Key::Z, Key::KeypadEnter};

// The invariants of the game record; returns the first one broken, or "".
std::string Broken(const Game& g, bool started) {
  if (g.playerLane < 0 || g.playerLane > 4) return "lane out of range";
  if (g.score < 0 || g.miss < 0 || g.spawnTimer < 0 || g.frame < 0 || g.flash < 0) {
    return "a counter went negative";
  }
  if (g.state == StatePlay && g.miss > 2) return "more than two misses in play";
  if (g.state == StatePlay && g.rabbits.size() > 3) return "more than three rabbits in play";
  if (g.state == StateOver && g.flash != 11) return "the blink is not frozen at 11";
  if (g.state == StateTitle && started) return "back on the title after a game";
  if (g.state == StateTitle && (g.score != 0 || g.miss != 0 || !g.rabbits.empty())) {
    return "the title has a game's leftovers";
  }
  for (const Rabbit& r : g.rabbits) {
    if (!(r.T >= 0 && r.T < 1)) return "a live rabbit outside [0, 1)";
    if (r.Lane < 0 || r.Lane > 4) return "a rabbit outside the lanes";
  }
  return "";
}

TEST(Soak, AMillionTicksOfMashingKeepEveryInvariant) {
  engine::SeedSharedRandom(0x5eed);
  std::mt19937_64 fingers(0xf19e5);
  pomalune::testing::Driver d;
  bool started = false;
  int games = 0;
  std::size_t capacityAfterTenGames = 0;

  for (std::int64_t tick = 1; tick <= 1'000'000; ++tick) {
    // Each key is tapped, pressed, released or left alone; most ticks touch nothing.
    for (Key k : Mashed) {
      switch (fingers() % 64) {
        case 0:
          d.keys.Press(k);
          d.keys.Release(k);
          break;
        case 1:
          d.keys.Press(k);
          break;
        case 2:
        case 3:
          d.keys.Release(k);
          break;
        default:
          break;
      }
    }
    const State before = d.game.state;
    d.keys.BeginTick();
    ASSERT_TRUE(d.game.Update(d.keys).has_value());
    if (before != StatePlay && d.game.state == StatePlay) {
      started = true;
      if (++games == 10) capacityAfterTenGames = d.game.rabbits.capacity();
    }
    ASSERT_EQ(d.game.frame, tick);
    const std::string broken = Broken(d.game, started);
    ASSERT_EQ(broken, "") << "after tick " << tick;
  }
  EXPECT_GT(games, 100);
  // The rabbit list's storage grows to fit three and is then reused by every game.
  EXPECT_LE(d.game.rabbits.capacity(), 4u);
  EXPECT_EQ(d.game.rabbits.capacity(), capacityAfterTenGames);
}

}  // namespace
