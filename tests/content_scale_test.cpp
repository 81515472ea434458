// The desktop's content scale from its X resources.
#include "engine/desktop/linux/x11_content_scale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* name;
  const char* resources;
  // The dpi over 96, so 120 gives 1.25; 1 is also the result when the entry is missing or
  // rejected.
  double scale;
};

// Printed by its name, not as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ContentScale : public ::testing::TestWithParam<Case> {};

TEST_P(ContentScale, IsXftDpiOver96) {
  // The expected scales, 1, 1.25, 1.5 and 2, are exact in binary, so rounding in the table cannot
  // blur the comparison.
  EXPECT_DOUBLE_EQ(engine::ContentScaleFromResources(GetParam().resources), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(
    Window, ContentScale,
    ::testing::Values(
        Case{"unset", "", 1}, Case{"standard", "Xft.dpi:\t96\n", 1},
        Case{"oneAndAHalf", "Xft.dpi:\t144\n", 1.5},
        Case{"amongOthers", "Xcursor.size:\t24\nXft.dpi: 192\nXft.hinting:\t1\n", 2},
        Case{"noFinalLineFeed", "Xft.dpi:\t120", 1.25},
        Case{"lastEntryWins", "Xft.dpi:\t144\nXft.dpi:\t192\n", 2},
        Case{"otherResourceEndingInDpi", "Foo.Xft.dpi:\t192\n", 1},
        Case{"notANumber", "Xft.dpi:\tlarge\n", 1}, Case{"trailingJunk", "Xft.dpi:\t144dpi\n", 1},
        Case{"zero", "Xft.dpi:\t0\n", 1}, Case{"negative", "Xft.dpi:\t-96\n", 1},
        Case{"absurd", "Xft.dpi:\t1e9\n", 1},
        // Every spelling that the resource database matches.
        Case{"looseBinding", "Xft*dpi:\t144\n", 1.5}, Case{"anyProgram", "*dpi:\t192\n", 2},
        Case{"oneComponentWildcard", "?.dpi:\t120\n", 1.25},
        Case{"byClass", "Xft.Dpi:\t144\n", 1.5},
        Case{"tightestWins", "*dpi:\t192\nXft.dpi:\t144\n*Dpi:\t96\n", 1.5},
        Case{"comment", "! Xft.dpi:\t192\n", 1}, Case{"continuedLine", "Xft.dpi:\t1\\\n44\n", 1.5},
        Case{"otherProgramsDpi", "XTerm*dpi:\t192\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
