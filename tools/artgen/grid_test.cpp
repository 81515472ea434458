// Parsing grid text and scaling grids to canvases.
#include "grid.h"

#include <gtest/gtest.h>

namespace artgen {
namespace {

struct BadGrid {
  const char* text;
  // Compared whole, so any rewording in parseGrid has to be repeated here.
  const char* message;
};

TEST(ParseGrid, RejectsMalformedText) {
  // The second case shows that comment lines count towards the reported line number, although they
  // add no row to the grid.
  const BadGrid cases[] = {
      {"##.\n#.\n", "line 2: row is 2 blocks wide, the first row 3"},
      {"; comment\n#x#\n", "line 2: unexpected character 'x'"},
      {"; only a comment\n\n", "the grid has no rows"},
  };
  for (const BadGrid& c : cases) {
    auto grid = parseGrid(c.text);
    ASSERT_FALSE(grid) << c.text;
    EXPECT_EQ(grid.error(), c.message);
  }
}

// The carriage return is removed before the test for an empty row, so a line holding only "\r"
// counts as blank.
TEST(ParseGrid, SkipsCommentsAndBlankLinesAndCarriageReturns) {
  auto grid = parseGrid("; a rabbit's ear\r\n.#\r\n\r\n#.\r\n");
  ASSERT_TRUE(grid) << grid.error();
  EXPECT_EQ(grid->cols, 2);
  EXPECT_EQ(grid->rows, 2);
  EXPECT_TRUE(grid->at(1, 0));
  EXPECT_TRUE(grid->at(0, 1));
  EXPECT_FALSE(grid->at(0, 0));
}

TEST(RenderCoverage, GivesEdgePixelsTheShareTheInkCovers) {
  // The block edge falls at x = 1.5: pixel 1 is half inked.
  auto grid = parseGrid("#.\n");
  ASSERT_TRUE(grid);
  // In half-pixel units the ink spans 0 to 3 and pixel 1 spans 2 to 4, sharing 1 of 2: (255 * 1 +
  // 1) / 2 = 128.
  Image img = renderCoverage(*grid, 3, 1, {0, 0, 0, 255});
  EXPECT_EQ(img.at(0, 0).a, 255);
  EXPECT_EQ(img.at(1, 0).a, 128);
  EXPECT_EQ(img.at(2, 0).a, 0);
}

TEST(RenderNearest, KeepsExactlyInkAndTransparent) {
  auto grid = parseGrid("#.\n.#\n");
  ASSERT_TRUE(grid);
  const Rgba ink{26, 28, 44, 255};
  // Columns 0 and 1 fall in the left block, 2 to 4 in the right; row 0 is the upper block, 1 and 2
  // the lower.
  Image img = renderNearest(*grid, 5, 3, ink);
  for (const Rgba& p : img.pixels) EXPECT_TRUE(p == ink || p == (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(img.at(0, 0), ink);
  EXPECT_EQ(img.at(4, 2), ink);
  EXPECT_EQ(img.at(4, 0), (Rgba{0, 0, 0, 0}));
}

}  // namespace
}  // namespace artgen
