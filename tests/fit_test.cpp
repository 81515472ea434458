// Fitting the 1200 x 896 logical screen into windows of every shape, and the filter each
// scale gets.
#include "engine/pixels/fit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Filter;

struct Case {
  const char* name;
  int dw, dh;  // drawable size
  int x, y, w, h;
  Filter filter;
  // The scale rounded up to a whole number: 1.5 and 1201 / 1200 both give 2. Shrunk and empty
  // pictures expect 1.
  int multiple;
};

// Printed by its name, not as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class FitScreen : public ::testing::TestWithParam<Case> {};

TEST_P(FitScreen, CentresTheScreenAtTheLargestScaleThatFits) {
  const Case& c = GetParam();
  const engine::Fit f = engine::FitScreen(c.dw, c.dh, 1200, 896);
  EXPECT_EQ(f.x, c.x);
  EXPECT_EQ(f.y, c.y);
  EXPECT_EQ(f.w, c.w);
  EXPECT_EQ(f.h, c.h);
  EXPECT_EQ(f.filter, c.filter);
  EXPECT_EQ(f.multiple, c.multiple);
}

// The smaller of the two side ratios is the scale. For 1200 x 600 that is 600 / 896, so the width
// 803.6 rounds to 804 and the 396 columns left over make bars of 198. For 1201 x 900 it is 1201 /
// 1200: the height 896.7 rounds to 897, and half of the 3 spare rows is cut down to y = 1. A
// window without area expects an empty rectangle.
INSTANTIATE_TEST_SUITE_P(
    Window, FitScreen,
    ::testing::Values(
        Case{"initialWindow", 450, 336, 0, 0, 450, 336, Filter::Linear, 1},
        Case{"threeQuarters", 900, 672, 0, 0, 900, 672, Filter::Linear, 1},
        Case{"wideHasBarsLeftAndRight", 1200, 600, 198, 0, 804, 600, Filter::Linear, 1},
        Case{"tallHasBarsAboveAndBelow", 600, 1200, 0, 376, 600, 448, Filter::Linear, 1},
        Case{"pixelForPixel", 1200, 896, 0, 0, 1200, 896, Filter::Nearest, 1},
        Case{"wholeScaleWithBars", 2500, 1792, 50, 0, 2400, 1792, Filter::Nearest, 2},
        Case{"betweenWholeScales", 1800, 1344, 0, 0, 1800, 1344, Filter::Sharp, 2},
        Case{"justAboveOne", 1201, 900, 0, 1, 1201, 897, Filter::Sharp, 2},
        Case{"emptyWindow", 0, 0, 0, 0, 0, 0, Filter::Linear, 1},
        Case{"negativeSize", -5, 10, 0, 0, 0, 0, Filter::Linear, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
