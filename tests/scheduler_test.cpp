// The loop's tick timing, driven by a fake clock: 60 ticks a second at any frame cadence, a
// tick before the first frame, short stalls caught up and long ones forgiven.
#include "engine/loop/scheduler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using engine::TickScheduler;

struct Cadence {
  const char* name;
  double hz;                // frames per second
  std::uint64_t frequency;  // clock counts per second
  int mostPerFrame;         // ticks a single frame may run
};

// Printed by its name, not as raw bytes.
void PrintTo(const Cadence& c, std::ostream* os) {
  *os << c.name;
}

class SteadyFrames : public ::testing::TestWithParam<Cadence> {};

TEST_P(SteadyFrames, RunSixtyTicksASecond) {
  const Cadence& c = GetParam();
  TickScheduler s(c.frequency);
  const double start = 12345.678;  // seconds; the clock need not start at zero
  auto clock = [&](double t) { return static_cast<std::uint64_t>((start + t) * c.frequency); };
  const int frames = static_cast<int>(60 * c.hz);
  std::int64_t ticks = 0;
  for (int f = 0; f <= frames; ++f) {
    const int n = s.TicksDue(clock(f / c.hz));
    if (f == 0) {
      EXPECT_GE(n, 1) << "the first frame needs a tick before it";
    }
    EXPECT_LE(n, c.mostPerFrame) << "frame " << f;
    ticks += n;
  }
  EXPECT_NEAR(ticks, 3600, 1);
}

INSTANTIATE_TEST_SUITE_P(Scheduler, SteadyFrames,
                         ::testing::Values(Cadence{"display60", 60, 1'000'000'000, 1},
                                           Cadence{"fakeVsync62_5", 62.5, 1'000'000'000, 1},
                                           Cadence{"display144", 144, 1'000'000'000, 1},
                                           Cadence{"display30", 30, 1'000'000'000, 2},
                                           Cadence{"oddClock60", 60, 3'579'545, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Stall {
  const char* name;
  double seconds;  // the gap before the late frame
  int ticks;       // ticks that frame runs
};

// Printed by its name, not as raw bytes.
void PrintTo(const Stall& c, std::ostream* os) {
  *os << c.name;
}

class AfterAStall : public ::testing::TestWithParam<Stall> {};

TEST_P(AfterAStall, CatchesUpOrDropsTheBacklog) {
  const Stall& c = GetParam();
  constexpr std::uint64_t hz = 1'000'000'000;
  auto ns = [](double t) { return static_cast<std::uint64_t>(t * hz); };
  TickScheduler s(hz);
  double t = 1;
  for (int f = 0; f < 60; ++f, t += 1.0 / 60) s.TicksDue(ns(t));
  t += c.seconds - 1.0 / 60;
  EXPECT_EQ(s.TicksDue(ns(t)), c.ticks);
  // Then the rate goes on as before: a second of frames, a second of ticks.
  std::int64_t ticks = 0;
  for (int f = 0; f < 60; ++f) ticks += s.TicksDue(ns(t += 1.0 / 60));
  EXPECT_NEAR(ticks, 60, 1);
}

INSTANTIATE_TEST_SUITE_P(Scheduler, AfterAStall,
                         ::testing::Values(Stall{"shortStallRunsTheBacklog", 0.050, 3},
                                           Stall{"eightyMillisecondsCaughtUp", 0.080, 5},
                                           Stall{"longStallRunsOneTick", 0.100, 1},
                                           Stall{"minutesAsleepRunOneTick", 300, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Scheduler, NextTickAtIsWhenTheNextFrameGetsATick) {
  TickScheduler s(600);  // ten counts a tick
  EXPECT_EQ(s.TicksDue(1000), 1);
  EXPECT_EQ(s.NextTickAt(), 1005u);  // half a tick on: frames at the tick rate fall midway
  EXPECT_EQ(s.TicksDue(1004), 0);
  EXPECT_EQ(s.TicksDue(1005), 1);
  EXPECT_EQ(s.NextTickAt(), 1015u);
}

}  // namespace
