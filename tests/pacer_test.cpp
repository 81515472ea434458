// Frame pacing with a fake clock: presents that return early are slept to the next refresh,
// presents that waited for the display are not slept at all.
#include "engine/loop/pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace {

struct Case {
  const char* name;
  double refreshHz;
  double presentSeconds;  // how long drawing and presenting one frame takes
  double fps;             // the frame rate that results
};

// Printed by its name, not as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class Pacing : public ::testing::TestWithParam<Case> {};

TEST_P(Pacing, GivesAboutOneFramePerRefresh) {
  const Case& c = GetParam();
  constexpr std::uint64_t hz = 1'000'000'000;
  engine::FramePacer pacer(hz, c.refreshHz);
  std::uint64_t now = 5 * hz;
  const auto work = static_cast<std::uint64_t>(c.presentSeconds * hz);
  const std::uint64_t start = now;
  constexpr int frames = 600;
  for (int f = 0; f < frames; ++f) now = pacer.WakeAt(now + work);
  EXPECT_NEAR(frames / (static_cast<double>(now - start) / hz), c.fps, c.fps * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Window, Pacing,
                         ::testing::Values(Case{"vsyncIgnored", 60, 0.002, 60},
                                           Case{"vsyncIgnoredAt144", 144, 0.001, 144},
                                           Case{"vsyncHonoured", 60, 1.0 / 60, 60},
                                           Case{"fakeVsyncOf16ms", 60, 0.016, 62.5},
                                           Case{"displayALittleFasterThanStated", 60, 1.0 / 60.5,
                                                60.5},
                                           Case{"slowFramesAreNotSlowedFurther", 60, 0.025, 40},
                                           Case{"unknownRefreshCountsAs60", 0, 0.001, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// The loop's deadline as a time of the sleep's clock: whole seconds carried, and a part of a
// nanosecond rounded up, so that the sleep never ends before the deadline.
struct AfterCase {
  const char* name;
  timespec now;
  std::uint64_t counts, frequency;
  timespec want;
};

void PrintTo(const AfterCase& c, std::ostream* os) {
  *os << c.name;
}

class SleepDeadline : public ::testing::TestWithParam<AfterCase> {};

TEST_P(SleepDeadline, LiesThatManyCountsLater) {
  const AfterCase& c = GetParam();
  const timespec at = engine::TimeAfter(c.now, c.counts, c.frequency);
  EXPECT_EQ(at.tv_sec, c.want.tv_sec);
  EXPECT_EQ(at.tv_nsec, c.want.tv_nsec);
}

INSTANTIATE_TEST_SUITE_P(
    Window, SleepDeadline,
    ::testing::Values(
        AfterCase{"oneFrame", {5, 100}, 16'666'666, 1'000'000'000, {5, 16'666'766}},
        AfterCase{"carriesIntoTheNextSecond",
                  {5, 999'999'000},
                  16'666'667,
                  1'000'000'000,
                  {6, 16'665'667}},
        AfterCase{"roundsUp", {0, 0}, 1, 3, {0, 333'333'334}},
        AfterCase{"severalSeconds", {7, 600'000'000}, 2'500'000, 1'000'000, {10, 100'000'000}},
        AfterCase{"nothingLeft", {7, 5}, 0, 1'000'000'000, {7, 5}},
        AfterCase{"aClockFasterThanNanoseconds", {1, 0}, 10'000'000'001, 10'000'000'000, {2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
