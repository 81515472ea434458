// The shared random stream: reals never reach 1, integer draws cover their range evenly.
#include "engine/base/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

TEST(Random, RealFromBitsSpansZeroToJustBelowOne) {
  EXPECT_EQ(engine::RealFromBits(0), 0.0);
  // 1 - 2^-53 is the largest double below 1. Dividing all 64 set bits by 2^64 in doubles would
  // round up to exactly 1.
  EXPECT_EQ(engine::RealFromBits(UINT64_MAX), 1.0 - 0x1p-53);
  EXPECT_LT(engine::RealFromBits(UINT64_MAX), 1.0);
  EXPECT_EQ(engine::RealFromBits(std::uint64_t{1} << 63), 0.5);
}

TEST(Random, IntBelowFiveIsInRangeAndEven) {
  engine::Random r(42);
  std::array<int, 5> counts{};
  const int n = 50000;
  for (int i = 0; i < n; ++i) {
    const std::int64_t v = r.IntBelow(5);
    // A fatal check ends the test here, before a bad v could index outside counts.
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
    ++counts[v];
  }
  // 50000 draws over five values give 10000 each, with 1000 allowed either way.
  for (int c : counts) EXPECT_NEAR(c, n / 5, n / 50);
}

TEST(Random, SeedingTheSharedStreamReplaysIt) {
  engine::SeedSharedRandom(7);
  const double a = engine::SharedRandom().Real();
  const std::int64_t b = engine::SharedRandom().IntBelow(5);
  // Both draws advance one stream, so the replay must repeat them in the same order.
  engine::SeedSharedRandom(7);
  EXPECT_EQ(engine::SharedRandom().Real(), a);
  EXPECT_EQ(engine::SharedRandom().IntBelow(5), b);
}

}  // namespace
