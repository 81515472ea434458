// One play tick: steering with auto-repeat, spawning, moving, resolving and the game's end.
#include <gtest/gtest.h>

#include <set>

#include "engine/base/random.h"
#include "lib/game.h"
#include "lib/input.h"
#include "tests/driver.h"
#include "tests/key_name.h"

namespace {

using engine::Key;
using namespace pomalune;
using pomalune::testing::Driver;

// A driver already in play, as after a start key.
struct InPlay : Driver {
  // The fixed seed, set before the game starts, makes the shared generator give the same draws in
  // every run. Tests that leave playerLane alone rely on the player standing in lane 2.
  InPlay() {
    engine::SeedSharedRandom(1);
    Start();
  }
};

// With a delay of 12 and an interval of 6, the first repeat comes at 12 + 6 = 18. Tick 12 itself
// does not act.
TEST(PressedRepeat, ActsOnThePressThenEverySixthTickFromTheEighteenth) {
  engine::Keyboard kb;
  kb.Press(Key::Left);
  std::set<std::int64_t> acted;
  for (int tick = 1; tick <= 60; ++tick) {
    kb.BeginTick();
    // Ties the loop's counter to the key's duration, so that the set below can be read as
    // durations.
    ASSERT_EQ(kb.Duration(Key::Left), tick);
    if (pressedRepeat(kb, Key::Left, 12, 6)) acted.insert(tick);
  }
  EXPECT_EQ(acted, (std::set<std::int64_t>{1, 18, 24, 30, 36, 42, 48, 54, 60}));
}

// The key is already up at the tick, so its duration is 0 and the action has to come from the
// just-pressed answer. Later ticks also have duration 0, which must not pass for a multiple of the
// interval.
TEST(PressedRepeat, ATapActsOnceAndAnUpKeyNever) {
  engine::Keyboard kb;
  kb.Press(Key::Right);
  kb.Release(Key::Right);
  kb.BeginTick();
  EXPECT_TRUE(pressedRepeat(kb, Key::Right, 12, 6));
  for (int i = 0; i < 40; ++i) {
    kb.BeginTick();
    EXPECT_FALSE(pressedRepeat(kb, Key::Right, 12, 6));
  }
}

struct SteerCase {
  std::int64_t from;
  std::vector<Key> keys;
  std::int64_t to;
};

void PrintTo(const SteerCase& c, std::ostream* os) {
  *os << "from " << c.from << " with " << ::testing::PrintToString(c.keys) << " to " << c.to;
}

class Steering : public ::testing::TestWithParam<SteerCase> {};

TEST_P(Steering, MovesWithinTheFiveLanesWithoutWrapping) {
  const SteerCase& c = GetParam();
  InPlay d;
  d.game.playerLane = c.from;
  d.Tick(c.keys, c.keys);
  EXPECT_EQ(d.game.playerLane, c.to);
}

// Both keys in one tick show the order: left is applied first, then right. From lane 0, left is
// stopped at the edge and right leads to 1; from lane 4, left leads to 3 and right back to 4. The
// other order would end in 0 and 3.
INSTANTIATE_TEST_SUITE_P(Lanes, Steering,
                         ::testing::Values(SteerCase{0, {Key::Left, Key::Right}, 1},
                                           SteerCase{1, {Key::Left, Key::Right}, 1},
                                           SteerCase{2, {Key::Left, Key::Right}, 2},
                                           SteerCase{3, {Key::Left, Key::Right}, 3},
                                           SteerCase{4, {Key::Left, Key::Right}, 4},
                                           SteerCase{0, {Key::Left}, 0},
                                           SteerCase{4, {Key::Right}, 4},
                                           SteerCase{2, {Key::Left}, 1},
                                           SteerCase{2, {Key::Right}, 3}),
                         [](const auto& info) {
                           // Gives names such as from0Both. The first key is read without a check,
                           // so a case needs at least one key.
                           const SteerCase& c = info.param;
                           return "from" + std::to_string(c.from) +
                                  (c.keys.size() == 2       ? "Both"
                                   : c.keys[0] == Key::Left ? "Left"
                                                            : "Right");
                         });

// Starting in lane 0 leaves room for all three moves, so the edge cannot hide one. The later ticks
// name no key, and Right stays held through them.
TEST(Steering, HoldingMovesOnThePressTheEighteenthTickAndEverySixth) {
  InPlay d;
  d.game.playerLane = 0;
  d.Tick({Key::Right});
  EXPECT_EQ(d.game.playerLane, 1);
  d.Ticks(16);  // durations 2 to 17
  EXPECT_EQ(d.game.playerLane, 1);
  d.Tick();  // 18
  EXPECT_EQ(d.game.playerLane, 2);
  d.Ticks(5);
  EXPECT_EQ(d.game.playerLane, 2);
  d.Tick();  // 24
  EXPECT_EQ(d.game.playerLane, 3);
}

// The key's duration keeps counting whatever state the game is in. The repeat due at 18 falls on
// the start tick and is lost, so the next one comes at 24.
TEST(Steering, AKeyHeldThroughGameOverRepeatsIntoTheNextGame) {
  InPlay d;
  d.game.state = StateOver;
  d.Tick({Key::Left});  // duration 1, but the game is over
  d.Ticks(16);          // durations 2 to 17
  d.Start();            // duration 18: a start tick runs no play rule
  EXPECT_EQ(d.game.playerLane, 2);
  d.Ticks(5);  // 19 to 23
  EXPECT_EQ(d.game.playerLane, 2);
  d.Tick();  // 24: acts without a new press
  EXPECT_EQ(d.game.playerLane, 1);
}

// Ticks before the start must not advance the spawn timer, hence the different waits. The start
// tick does not count either: 69 play ticks bring the timer to 69, and the next spawns, resets it
// and moves the new rabbit by one step, so its progress equals its speed.
TEST(Spawning, TheFirstRabbitComesOnTheSeventiethPlayTickAndMovesAtOnce) {
  for (int wait : {0, 7, 1000}) {
    Driver d;
    d.Ticks(wait);
    d.Start();
    d.Ticks(69);
    EXPECT_TRUE(d.game.rabbits.empty());
    EXPECT_EQ(d.game.spawnTimer, 69);
    d.Tick();
    ASSERT_EQ(d.game.rabbits.size(), 1u);
    EXPECT_EQ(d.game.spawnTimer, 0);
    EXPECT_EQ(d.game.rabbits[0].T, d.game.rabbits[0].Speed);
  }
}

class SpawnInterval : public ::testing::TestWithParam<std::pair<std::int64_t, int>> {};

// The interval is 70 less half the score, rounded down, but at least 22. Score 3 gives 70 - 1 = 69
// and score 96 gives 70 - 48 = 22, while 98 would give 21 and is held at 22.
TEST_P(SpawnInterval, ShrinksByATickEveryTwoPointsDownToTwentyTwo) {
  const auto [score, interval] = GetParam();
  InPlay d;
  d.game.score = score;
  int ticks = 0;
  // The timer is still 0 here, so the count covers one whole interval.
  while (d.game.rabbits.empty()) {
    d.Tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, interval);
}

INSTANTIATE_TEST_SUITE_P(Scores, SpawnInterval,
                         ::testing::Values(std::pair{0, 70}, std::pair{1, 70}, std::pair{2, 69},
                                           std::pair{3, 69}, std::pair{48, 46}, std::pair{96, 22},
                                           std::pair{97, 22}, std::pair{98, 22},
                                           std::pair{5000, 22}),
                         [](const auto& info) {
                           return "score" + std::to_string(info.param.first);
                         });

// Spawning is decided before the point is counted: the first tick compares 68 with the old
// interval of 69 and spawns nothing, then the score shortens the interval to 68. The timer has
// already reached that, so the next tick must spawn.
TEST(Spawning, APointThatShortensTheIntervalCanSpawnInTheNextTick) {
  InPlay d;
  d.game.score = 3;        // interval 69
  d.game.spawnTimer = 67;  // the next tick makes it 68
  d.game.playerLane = 0;
  d.game.rabbits = {{4, 0.99, 0.02}};  // scores in that tick: score 4, interval 68
  d.Tick();
  EXPECT_EQ(d.game.score, 4);
  EXPECT_TRUE(d.game.rabbits.empty());
  d.Tick();  // spawnTimer 68 == the new interval
  EXPECT_EQ(d.game.rabbits.size(), 1u);
}

// Halves and quarters add without rounding, so the first rabbit lands on exactly 1 and the second
// on exactly 0.5. The player is in another lane, which makes the arrival a point.
TEST(Resolving, AProgressOfExactlyOneHasArrived) {
  InPlay d;
  d.game.playerLane = 0;
  d.game.rabbits = {{3, 0.5, 0.5}, {1, 0.25, 0.25}};
  d.Tick();
  EXPECT_EQ(d.game.score, 1);
  ASSERT_EQ(d.game.rabbits.size(), 1u);
  EXPECT_EQ(d.game.rabbits[0].T, 0.5);
}

// Steering comes before arrivals are judged in the same tick. The rabbit reaches 0.99 + 0.02 =
// 1.01, and the lane the player has just moved to decides between a miss and a point.
TEST(Resolving, SteeringIntoAnArrivingRabbitsLaneIsAMissAndOutOfItAPoint) {
  InPlay into;
  into.game.playerLane = 2;
  into.game.rabbits = {{3, 0.99, 0.02}};
  into.Tap(Key::Right);
  EXPECT_EQ(into.game.miss, 1);
  EXPECT_EQ(into.game.score, 0);
  EXPECT_EQ(into.game.flash, 11);

  InPlay out;
  out.game.playerLane = 3;
  out.game.rabbits = {{3, 0.99, 0.02}};
  out.Tap(Key::Left);
  EXPECT_EQ(out.game.miss, 0);
  EXPECT_EQ(out.game.score, 1);
  EXPECT_EQ(out.game.flash, 0);
}

// The count stands at 11 when the tick of the miss ends, falls by one each tick and stays at 0.
// The test ends well before the first spawn is due, so no other rabbit can start a new blink.
TEST(Resolving, TheHitBlinkRunsOutElevenTicksAfterTheMiss) {
  InPlay d;
  d.game.rabbits = {{2, 0.99, 0.02}};
  d.Tick();
  EXPECT_EQ(d.game.flash, 11);
  d.Ticks(10);
  EXPECT_EQ(d.game.flash, 1);
  d.Tick();
  EXPECT_EQ(d.game.flash, 0);
  d.Tick();
  EXPECT_EQ(d.game.flash, 0);
}

// The player is in lane 2, so the middle rabbit brings the third miss. The one after it still
// moves, from 0.5 to 0.53, so the walk does not stop where the game ends. The 200 further ticks
// exceed any spawn interval, so an unchanged count of rabbits also shows that spawning has
// stopped.
TEST(Resolving, TheThirdMissEndsTheGameAndFreezesTheField) {
  InPlay d;
  d.game.miss = 2;
  d.game.score = 5;
  d.game.rabbits = {{0, 0.2, 0.01}, {2, 0.99, 0.02}, {4, 0.5, 0.03}};
  d.Tick();
  EXPECT_EQ(d.game.state, StateOver);
  EXPECT_EQ(d.game.miss, 3);
  EXPECT_EQ(d.game.flash, 11);
  ASSERT_EQ(d.game.rabbits.size(), 2u);
  // The rabbits walked before the arriving one still moved in that tick, in their order.
  EXPECT_DOUBLE_EQ(d.game.rabbits[0].T, 0.21);
  EXPECT_DOUBLE_EQ(d.game.rabbits[1].T, 0.53);
  const std::vector<Rabbit> frozen = d.game.rabbits;
  d.Ticks(200);
  EXPECT_EQ(d.game.flash, 11);
  EXPECT_EQ(d.game.score, 5);
  ASSERT_EQ(d.game.rabbits.size(), 2u);
  EXPECT_EQ(d.game.rabbits[0].T, frozen[0].T);
  EXPECT_EQ(d.game.rabbits[1].T, frozen[1].T);
}

// All four pass 1 in this tick. The two in lane 2 take the misses from 2 to 4, past the three that
// end the game, and the last rabbit still scores after the ending miss.
TEST(Resolving, SeveralArrivalsInOneTickAreEachCounted) {
  InPlay d;
  d.game.miss = 2;
  d.game.rabbits = {{2, 0.99, 0.02}, {1, 0.98, 0.05}, {2, 1.5, 0.01}, {4, 0.95, 0.1}};
  d.Tick();
  EXPECT_EQ(d.game.state, StateOver);
  EXPECT_EQ(d.game.miss, 4);
  EXPECT_EQ(d.game.score, 2);
  EXPECT_TRUE(d.game.rabbits.empty());
}

// Each point adds 0.0002 to both bounds up to a score of 60: 0.01 + 60 * 0.0002 = 0.022. The draw
// adds up to 0.006 on top.
TEST(NewRabbit, SpeedsStayInTheirRangesAndStopGrowingAtSixty) {
  const double lowest = 0.0, highest = engine::RealFromBits(UINT64_MAX);
  struct Case {
    std::int64_t score;
    double from, below;
  };
  for (const Case c : {Case{0, 0.01, 0.016}, Case{60, 0.022, 0.028}, Case{200, 0.022, 0.028}}) {
    EXPECT_DOUBLE_EQ(rabbitSpeed(c.score, lowest), c.from) << c.score;
    // The largest draw falls short of 1 by 2^-53, less than the sum can resolve, so the speed
    // rounds onto the bound itself; it never passes it.
    EXPECT_LE(rabbitSpeed(c.score, highest), c.below) << c.score;
    EXPECT_GT(rabbitSpeed(c.score, highest), c.below - 1e-12) << c.score;
  }
  EXPECT_EQ(rabbitSpeed(200, 0.3), rabbitSpeed(60, 0.3));
}

// A score of 10 shifts the range by 0.002, to 0.012 up to 0.018. The fixed seed makes the 500
// draws, and so the lanes they reach, the same in every run.
TEST(NewRabbit, StartsAtTheFarEndInEveryLane) {
  engine::Random random(99);
  std::set<std::int64_t> lanes;
  for (int i = 0; i < 500; ++i) {
    const Rabbit r = newRabbit(10, random);
    EXPECT_EQ(r.T, 0);
    EXPECT_GE(r.Speed, 0.012);
    EXPECT_LT(r.Speed, 0.018);
    lanes.insert(r.Lane);
  }
  EXPECT_EQ(lanes, (std::set<std::int64_t>{0, 1, 2, 3, 4}));
}

// Two generators with one seed give the same sequence, so b replays what newRabbit drew from a.
// Swapping the two draws would change the rabbits that a given seed produces.
TEST(NewRabbit, DrawsTheLaneBeforeTheSpeed) {
  engine::Random a(5), b(5);
  const Rabbit r = newRabbit(0, a);
  const std::int64_t lane = b.IntBelow(5);
  const double u = b.Real();
  EXPECT_EQ(r.Lane, lane);
  EXPECT_EQ(r.Speed, rabbitSpeed(0, u));
}

}  // namespace
