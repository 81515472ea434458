// Pixel-art grids: parsing the text files under grids/ and scaling them up to sprite canvases.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/error.h"
#include "image.h"

namespace artgen {

// A rectangle of blocks, each either inked or empty.
struct Grid {
  int cols = 0;
  int rows = 0;
  std::vector<bool> ink;  // row by row

  bool at(int c, int r) const { return ink[size_t(r) * cols + c]; }
};

// Reads a grid drawn in text: one line per row, '#' for ink and '.' for an empty block. Lines
// starting with ';' are comments, and blank lines are skipped. Every row must be as wide as the
// first one.
engine::Result<Grid, std::string> parseGrid(std::string_view text);

// Scales the grid to a w x h canvas, each block covering w / cols by h / rows pixels. A pixel takes
// the block under its centre, so the picture keeps exactly two values: ink and transparent.
Image renderNearest(const Grid& grid, int w, int h, Rgba ink);

// Scales the grid to a w x h canvas with anti-aliased block edges: a pixel's alpha is the exact
// share of its area that inked blocks cover. Block edges fall at k * w / cols and k * h / rows;
// where such an edge between ink and no ink runs through the middle of a pixel, that pixel comes
// out partly transparent. Everywhere else the picture is fully inked or fully transparent.
Image renderCoverage(const Grid& grid, int w, int h, Rgba ink);

}  // namespace artgen
