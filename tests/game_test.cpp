// The game record, its states and the tick: creation, starting, the start keys, new games.
#include "lib/game.h"

#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "tests/driver.h"
#include "tests/key_name.h"

namespace {

using engine::Key;
using namespace pomalune;
using pomalune::testing::Driver;

// Plays ticks until the game is over, doing nothing but watching. Returns the ticks played.
int PlayUntilOver(Driver& d, int limit = 100000) {
  // Reaching the limit ends the loop with the game still in play, so callers check the state
  // before they rely on the game being over.
  int n = 0;
  while (d.game.state == StatePlay && n < limit) {
    d.Tick();
    ++n;
  }
  return n;
}

TEST(NewGame, StartsOnTheTitleInTheMiddleLaneWithAnEmptyRoad) {
  Assets assets;
  const Game g = NewGame(assets);
  // The game keeps the address of the assets it was given, so they must outlive it.
  EXPECT_EQ(g.assets, &assets);
  EXPECT_EQ(g.state, StateTitle);
  EXPECT_EQ(g.playerLane, 2);
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.miss, 0);
  EXPECT_TRUE(g.rabbits.empty());
  EXPECT_EQ(g.spawnTimer, 0);
  EXPECT_EQ(g.frame, 0);
  EXPECT_EQ(g.flash, 0);
  EXPECT_EQ(g.lcd.Width(), 240);
  EXPECT_EQ(g.lcd.Height(), 136);
}

TEST(Update, FirstTickCountsAFrameAndStaysOnTheTitle) {
  Driver d;
  d.Tick();
  EXPECT_EQ(d.game.frame, 1);
  EXPECT_EQ(d.game.state, StateTitle);
}

class StartKey : public ::testing::TestWithParam<Key> {};

// The tap lands in the sixth tick, which counts as a frame but only switches the state. The spawn
// timer therefore still reads 0, and reaches 1 with the next tick.
TEST_P(StartKey, StartsAGameWithoutRunningAPlayTick) {
  Driver d;
  d.Ticks(5);
  d.Tap(GetParam());
  EXPECT_EQ(d.game.frame, 6);
  EXPECT_EQ(d.game.state, StatePlay);
  EXPECT_EQ(d.game.spawnTimer, 0);
  d.Tick();
  EXPECT_EQ(d.game.spawnTimer, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, StartKey, ::testing::Values(Key::Z, Key::Space, Key::Enter),
                         ::testing::PrintToStringParamName());

TEST(Update, SeveralStartKeysInOneTickStartOneGame) {
  Driver d;
  d.Tick({Key::Z, Key::Space, Key::Enter});
  EXPECT_EQ(d.game.state, StatePlay);
  EXPECT_EQ(d.game.spawnTimer, 0);
}

class NotAStartKey : public ::testing::TestWithParam<Key> {};

TEST_P(NotAStartKey, DoesNothingOnTheTitleOrAfterTheGame) {
  Driver d;
  d.Tap(GetParam());
  // After the tap the key goes down again and stays down for the 30 ticks below, so both a short
  // press and a long hold are covered.
  d.Tick({GetParam()});
  d.Ticks(30);
  EXPECT_EQ(d.game.state, StateTitle);
  EXPECT_EQ(d.game.playerLane, 2);

  // The random source is shared by the whole process; seeding it makes the game the same whatever
  // tests ran before. The key is released before the start, so it is up while the game is played.
  engine::SeedSharedRandom(3);
  d.Tick({}, {GetParam()});
  d.Start();
  PlayUntilOver(d);
  ASSERT_EQ(d.game.state, StateOver);
  // A full copy, so later ticks cannot change the values compared with.
  const Game before = d.game;
  d.Tap(GetParam());
  d.Tick({GetParam()});
  d.Ticks(40);
  EXPECT_EQ(d.game.state, StateOver);
  EXPECT_EQ(d.game.playerLane, before.playerLane);
  EXPECT_EQ(d.game.rabbits.size(), before.rabbits.size());
  EXPECT_EQ(d.game.flash, 11);
}

INSTANTIATE_TEST_SUITE_P(Keys, NotAStartKey,
                         ::testing::Values(Key::KeypadEnter, Key::Left, Key::Right, Key::Up, Key::A,
                                           Key::Escape, Key::LeftShift),
                         ::testing::PrintToStringParamName());

// Only a new press may start a game. Space stays down from the second tick of play to 100 ticks
// past the end without effect, and must be released before the next tap counts.
TEST(Update, AStartKeyHeldThroughTheEndDoesNotStartAgain) {
  engine::SeedSharedRandom(11);
  Driver d;
  d.Start();
  // Press Space and keep it down while the game runs out.
  d.Tick({Key::Space});
  PlayUntilOver(d);
  ASSERT_EQ(d.game.state, StateOver);
  d.Ticks(100);
  EXPECT_EQ(d.game.state, StateOver);
  d.Tick({}, {Key::Space});
  d.Start();
  EXPECT_EQ(d.game.state, StatePlay);
}

// The same seed and the same keys give the same game, so the probe's tick count tells when the
// replay ends. The probe must finish before the source is seeded again, since both games draw from
// it.
TEST(Update, AStartKeyPressedForTheTickOfTheFinalMissIsNotSeen) {
  // Find the tick that ends the game, then replay with a tap landing just before it.
  Driver probe;
  engine::SeedSharedRandom(5);
  probe.Start();
  const int ticks = PlayUntilOver(probe);

  engine::SeedSharedRandom(5);
  Driver real;
  real.Start();
  // Stops one tick short of the end, so the tap below falls into the tick that ends the game. The
  // tick after it must not see that press any more.
  real.Ticks(ticks - 1);
  ASSERT_EQ(real.game.state, StatePlay);
  real.Tap(Key::Space);
  ASSERT_EQ(real.game.state, StateOver);
  real.Tick();
  EXPECT_EQ(real.game.state, StateOver);
  real.Start();
  EXPECT_EQ(real.game.state, StatePlay);
}

TEST(Update, ANewGameKeepsCountingFramesAndReusesTheRabbitStorage) {
  engine::SeedSharedRandom(9);
  Driver d;
  d.Start();
  // Steers away from the middle, so that lane 2 after the restart shows a reset and not a lane
  // that was never left.
  d.Tick({Key::Left}, {Key::Left});
  PlayUntilOver(d);
  ASSERT_EQ(d.game.state, StateOver);
  // Makes sure there is storage to compare. The pointer is taken afterwards because reserving may
  // move the elements; an unchanged pointer and capacity then show that the list was emptied in
  // place.
  d.game.rabbits.reserve(8);
  const Rabbit* storage = d.game.rabbits.data();
  const std::size_t capacity = d.game.rabbits.capacity();
  const std::int64_t frame = d.game.frame;

  d.Tap(Key::Enter);
  EXPECT_EQ(d.game.state, StatePlay);
  EXPECT_EQ(d.game.frame, frame + 1);
  EXPECT_EQ(d.game.playerLane, 2);
  EXPECT_EQ(d.game.score, 0);
  EXPECT_EQ(d.game.miss, 0);
  EXPECT_EQ(d.game.flash, 0);
  EXPECT_EQ(d.game.spawnTimer, 0);
  EXPECT_TRUE(d.game.rabbits.empty());
  EXPECT_EQ(d.game.rabbits.data(), storage);
  EXPECT_EQ(d.game.rabbits.capacity(), capacity);
}

TEST(Layout, AlwaysAnswersTheLogicalScreen) {
  const Game g;
  for (auto [w, h] : {std::pair{0, 0}, {450, 336}, {1, 1}, {1200, 600}, {-5, 99999}}) {
    const engine::Size s = g.Layout(w, h);
    EXPECT_EQ(s.w, 1200);
    EXPECT_EQ(s.h, 896);
  }
}

// A whole session from scripted keys: title, a game with steering, game over, a second game.
TEST(ScriptedGame, TitleToGameOverAndIntoASecondGame) {
  engine::SeedSharedRandom(2024);
  Driver d;
  d.Ticks(10);
  EXPECT_EQ(d.game.state, StateTitle);
  d.Start();
  ASSERT_EQ(d.game.state, StatePlay);

  // Here resolved is the score plus misses up to the previous tick, and onRoad the number of
  // rabbits that tick left behind.
  std::int64_t resolved = 0, lastFrame = d.game.frame, ticks = 0;
  std::size_t onRoad = 0;
  while (d.game.state == StatePlay) {
    // Weave: a tap every 45 ticks, to the left for a while and then to the right.
    if (ticks % 45 == 0) {
      // Taps at ticks 0, 45, 90 and 135 go left, those at 180 to 315 go right, and the pattern
      // repeats from 360. Both branches run exactly one tick, which the frame check below depends
      // on.
      d.Tap((ticks / 45) % 8 < 4 ? Key::Left : Key::Right);
    } else {
      d.Tick();
    }
    ++ticks;
    ASSERT_EQ(d.game.frame, ++lastFrame);
    ASSERT_GE(d.game.playerLane, 0);
    ASSERT_LE(d.game.playerLane, 4);
    ASSERT_LE(d.game.rabbits.size(), 3u);
    const std::int64_t now = d.game.score + d.game.miss;
    // Whatever left the road was counted, once.
    ASSERT_EQ(now - resolved, static_cast<std::int64_t>(onRoad) + (d.game.spawnTimer == 0) -
                                  static_cast<std::int64_t>(d.game.rabbits.size()));
    resolved = now;
    onRoad = d.game.rabbits.size();
    // Ends the test with a failure instead of looping forever if the game never finishes.
    ASSERT_LT(ticks, 200000);
  }
  EXPECT_EQ(d.game.miss, 3);
  EXPECT_EQ(d.game.flash, 11);
  EXPECT_GT(d.game.score, 0);

  const Game over = d.game;
  d.Ticks(60);
  EXPECT_EQ(d.game.score, over.score);
  EXPECT_EQ(d.game.flash, 11);

  d.Tap(Key::Z);
  EXPECT_EQ(d.game.state, StatePlay);
  EXPECT_EQ(d.game.score, 0);
  // The starting tap runs no play tick, so these are the new game's first 70, enough for one
  // rabbit to appear and still be on the road.
  d.Ticks(70);
  EXPECT_EQ(d.game.rabbits.size(), 1u);
}

}  // namespace
