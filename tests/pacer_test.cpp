// Frame pacing with a fake clock: presents that return early are slept to the next refresh,
// presents that waited for the display are not slept at all.
#include "engine/pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
