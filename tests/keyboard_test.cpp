// The keyboard contract: one "just pressed" tick per press, durations that count held ticks.
#include "engine/input/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Key;
using engine::Keyboard;

// Events before each tick: 'p' press, 'r' release, in order; "" none.
struct Case {
  const char* name;
  std::vector<std::string> events;  // one entry per tick
  // This and duration are indexed by the tick, so both need as many entries as events.
  std::vector<bool> just;
  std::vector<std::int64_t> duration;
};

// Printed by its name, not as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class KeyboardContract : public ::testing::TestWithParam<Case> {};

// All events of a tick are applied before BeginTick, and the answers are read after it.
TEST_P(KeyboardContract, AnswersEachTick) {
  const Case& c = GetParam();
  Keyboard kb;
  for (std::size_t t = 0; t < c.events.size(); ++t) {
    // Any character other than 'p' releases.
    for (char e : c.events[t]) e == 'p' ? kb.Press(Key::Left) : kb.Release(Key::Left);
    kb.BeginTick();
    EXPECT_EQ(kb.JustPressed(Key::Left), c.just[t]) << "tick " << t;
    EXPECT_EQ(kb.Duration(Key::Left), c.duration[t]) << "tick " << t;
  }
}

// A tap that begins and ends between two ticks is still reported once as just pressed, though its
// duration is 0 because the key is up at the tick. With "rp" the key is down at both ticks, yet
// the release in between makes it a new press and restarts the duration at 1.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeyboardContract,
    ::testing::Values(
        Case{"hold", {"p", "", "", "r", ""}, {1, 0, 0, 0, 0}, {1, 2, 3, 0, 0}},
        Case{"tapBetweenTicks", {"pr", "", "pr"}, {1, 0, 1}, {0, 0, 0}},
        Case{"systemRepeatAddsNothing", {"p", "p", "pp", ""}, {1, 0, 0, 0}, {1, 2, 3, 4}},
        Case{
            "releasedAndPressedAgainBetweenTicks", {"p", "", "rp", ""}, {1, 0, 1, 0}, {1, 2, 1, 2}},
        Case{"releaseOfAKeyNeverPressed", {"r", ""}, {0, 0}, {0, 0}},
        Case{"quickDoubleTapCountsOnce", {"prpr", ""}, {1, 0}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// KeyCount is the first scancode past the end and -1 the last before the start. Left's press must
// survive the ignored calls.
TEST(Keyboard, KeysAreIndependentAndOutOfRangeScancodesAreIgnored) {
  Keyboard kb;
  kb.Press(Key::Left);
  kb.Press(-1);
  kb.Press(Keyboard::KeyCount);
  kb.Release(100000);
  kb.BeginTick();
  EXPECT_TRUE(kb.JustPressed(Key::Left));
  EXPECT_FALSE(kb.JustPressed(Key::Right));
  EXPECT_EQ(kb.Duration(Key::Right), 0);
}

TEST(Keyboard, ReleaseAllLetsGoOfHeldKeys) {
  Keyboard kb;
  kb.Press(Key::Left);
  kb.Press(Key::Space);
  kb.BeginTick();
  // The keys have already been seen held for a tick, so this ends running durations, not just
  // fresh presses.
  kb.ReleaseAll();
  kb.BeginTick();
  EXPECT_EQ(kb.Duration(Key::Left), 0);
  EXPECT_EQ(kb.Duration(Key::Space), 0);
}

}  // namespace
