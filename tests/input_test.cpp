// The input layer: the keyboard, the page's buttons, pointers on the screen's regions and
// gamepads all hold the same engine keys, each letting go only of what it holds.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using engine::Input;
using engine::Key;
using engine::PadFrom;
using engine::PadState;

// A logical screen of 1200 x 896 with one region, where a window of its size shows it 1:1.
const engine::PressRegion startRegion{{58, 664, 119, 762}, Key::Space};
constexpr engine::Size logical{1200, 896};

// The span only views startRegion, whose static storage outlives the Input that refers to it.
Input withRegion() {
  Input in;
  in.regions = std::span(&startRegion, 1);
  return in;
}

struct PointerCase {
  const char* name;
  double x, y;  // where the pointer goes down
  engine::Size window;
  bool holds;                                           // whether that is on the region
  engine::PixelRect shown{0, 0, logical.w, logical.h};  // what the window shows of the screen
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PointerCase.
void PrintTo(const PointerCase& c, std::ostream* os) {
  *os << c.name;
}

class PointerDown : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerDown, HoldsTheRegionsKeyThroughTheFitOfTheWindow) {
  const PointerCase& c = GetParam();
  Input in = withRegion();
  in.PointerDown(7, c.x, c.y, c.window, c.shown);
  in.keys.BeginTick();
  EXPECT_EQ(in.keys.JustPressed(Key::Space), c.holds);
  in.PointerUp(7);
  in.keys.BeginTick();
  EXPECT_EQ(in.keys.Duration(Key::Space), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PointerDown,
    ::testing::Values(PointerCase{"onTheButtonAtOneToOne", 88, 700, {1200, 896}, true},
                      PointerCase{"besideTheButton", 130, 700, {1200, 896}, false},
                      // 450 x 336 shows the screen at 0.375: (88, 700) is at (33, 262.5).
                      PointerCase{"onTheButtonInTheFirstWindow", 33, 262.5, {450, 336}, true},
                      // 1920 x 1080: a scale of 1080 / 896 and bars of 236 pixels at the sides.
                      PointerCase{"onTheButtonPastTheBar",
                                  236 + 88 * 1080.0 / 896,
                                  700 * 1080.0 / 896,
                                  {1920, 1080},
                                  true},
                      PointerCase{"inTheBar", 100, 700 * 1080.0 / 896, {1920, 1080}, false},
                      PointerCase{"anEmptyWindow", 0, 0, {0, 0}, false},
                      // A close-up of 400 x 200 from (0, 600) at twice its size: (88, 700) is
                      // at (176, 200); the same place in the whole screen's fit is not.
                      PointerCase{
                          "onTheButtonInACloseUp", 176, 200, {800, 400}, true, {0, 600, 400, 800}},
                      PointerCase{"thereWithoutTheCloseUp", 176, 200, {800, 400}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Three holders share Space. The first tick counts one press and duration 1. With the key and the
// pointer gone, the pad carries the same hold on to duration 2 instead of starting a new press,
// and only the last holder's leaving brings it to 0.
TEST(Input, EachHolderLetsGoOnlyOfWhatItHolds) {
  Input in = withRegion();
  in.KeyDown(static_cast<int>(Key::Space), false);
  in.PointerDown(1, 88, 700, logical, logical);
  // The fields of a pad's state are left, right and start, and start holds Space.
  in.Pad(0, {false, false, true});
  in.keys.BeginTick();
  EXPECT_TRUE(in.keys.JustPressed(Key::Space));  // one press, whoever holds it
  in.KeyUp(static_cast<int>(Key::Space));
  in.PointerUp(1);
  in.keys.BeginTick();
  EXPECT_EQ(in.keys.Duration(Key::Space), 2) << "the pad still holds it";
  in.PadGone(0);
  in.keys.BeginTick();
  EXPECT_EQ(in.keys.Duration(Key::Space), 0);
}

// Left goes down one tick before Right, so the durations read 2 and 1. Letting go of Left must not
// disturb Right, which counts on to 2.
TEST(Input, TwoFingersHoldTwoKeysAndASecondFingerWorksWhileTheFirstHolds) {
  Input in;
  in.Hold(engine::Control::Left, true);
  in.keys.BeginTick();
  in.Hold(engine::Control::Right, true);
  in.keys.BeginTick();
  EXPECT_EQ(in.keys.Duration(Key::Left), 2);
  EXPECT_EQ(in.keys.Duration(Key::Right), 1);
  in.Hold(engine::Control::Left, false);
  in.keys.BeginTick();
  EXPECT_EQ(in.keys.Duration(Key::Left), 0);
  EXPECT_EQ(in.keys.Duration(Key::Right), 2);
}

// Three keys are held in three ways, and all are dropped before a tick has seen them, so every
// duration is 0 at the first tick.
TEST(Input, LosingTheFocusLetsGoOfEverythingAndAPadMustBeHeldAgain) {
  Input in = withRegion();
  in.KeyDown(static_cast<int>(Key::Left), false);
  in.PointerDown(1, 88, 700, logical, logical);
  in.Hold(engine::Control::Right, true);
  in.LetGo();
  in.keys.BeginTick();
  for (Key k : {Key::Left, Key::Right, Key::Space}) EXPECT_EQ(in.keys.Duration(k), 0);
  // The pointer that was down when the focus went is forgotten; its lifting does nothing.
  in.PointerUp(1);
  // LetGo must not block later input: a new press counts from 1 as usual.
  in.KeyDown(static_cast<int>(Key::Space), false);
  in.keys.BeginTick();
  EXPECT_EQ(in.keys.Duration(Key::Space), 1);
}

// The last three pointers find no room. Had one of them taken hold of Space without being
// remembered, its lift could not release the key and the final duration would not be 0.
TEST(Input, ThePointersThatCanBeDownAtOnceAreBoundedAndTheRestIgnored) {
  Input in = withRegion();
  for (int id = 0; id < engine::Pointers + 3; ++id) in.PointerDown(id, 88, 700, logical, logical);
  for (int id = 0; id < engine::Pointers + 3; ++id) in.PointerUp(id);
  in.keys.BeginTick();
  EXPECT_EQ(in.keys.Duration(Key::Space), 0);
}

struct PadCase {
  const char* name;
  bool dpadLeft, dpadRight;
  // Negative is left and positive is right.
  double stick;
  bool south, start;
  PadState want;
};

void PrintTo(const PadCase& c, std::ostream* os) {
  *os << c.name;
}

class Pad : public ::testing::TestWithParam<PadCase> {};

TEST_P(Pad, SteersWithTheDpadOrTheStickPastItsDeadZoneAndStartsWithAOrStart) {
  const PadCase& c = GetParam();
  EXPECT_EQ(PadFrom(c.dpadLeft, c.dpadRight, c.stick, c.south, c.start), c.want);
}

// The cases pin the dead zone only loosely: on the left, -0.3 must be ignored and -0.8 must steer.
INSTANTIATE_TEST_SUITE_P(
    Pads, Pad,
    ::testing::Values(PadCase{"atRest", false, false, 0, false, false, {}},
                      PadCase{"dpadLeft", true, false, 0, false, false, {true, false, false}},
                      PadCase{"dpadRight", false, true, 0, false, false, {false, true, false}},
                      PadCase{"stickInsideTheDeadZone", false, false, -0.3, false, false, {}},
                      PadCase{"stickLeft", false, false, -0.8, false, false, {true, false, false}},
                      PadCase{"stickRight", false, false, 1, false, false, {false, true, false}},
                      PadCase{"buttonA", false, false, 0, true, false, {false, false, true}},
                      PadCase{"buttonStart", false, false, 0, false, true, {false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pad's whole state is passed in each frame, so repeating it must not count as a new press.
// Right's duration runs 1, 2, 3 while the hold passes from both pads to the second alone, and
// falls to 0 once neither holds it.
TEST(Input, APadHeldStaysOnePressAndSeveralPadsEachWork) {
  Input in;
  in.Pad(0, {false, true, false});
  in.keys.BeginTick();
  in.Pad(0, {false, true, false});  // read again the next frame, still held
  in.Pad(1, {false, true, false});
  in.keys.BeginTick();
  EXPECT_FALSE(in.keys.JustPressed(Key::Right));
  EXPECT_EQ(in.keys.Duration(Key::Right), 2);
  // An empty state lets go of everything this pad held, and of nothing the other holds.
  in.Pad(0, {});
  in.keys.BeginTick();
  EXPECT_EQ(in.keys.Duration(Key::Right), 3) << "the second pad holds it";
  in.Pad(1, {});
  in.keys.BeginTick();
  EXPECT_EQ(in.keys.Duration(Key::Right), 0);
}

}  // namespace
