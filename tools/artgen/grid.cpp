// Grid text parsing and the two ways of scaling a grid to a canvas.
#include "grid.h"

#include <algorithm>

namespace artgen {

engine::Result<Grid, std::string> parseGrid(std::string_view text) {
  Grid grid;
  int line = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view row = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line;
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    if (row.empty() || row.front() == ';') continue;
    if (grid.rows == 0) grid.cols = int(row.size());
    if (int(row.size()) != grid.cols) {
      return engine::Unexpected("line " + std::to_string(line) + ": row is " +
                                std::to_string(row.size()) + " blocks wide, the first row " +
                                std::to_string(grid.cols));
    }
    for (char ch : row) {
      if (ch != '#' && ch != '.') {
        return engine::Unexpected("line " + std::to_string(line) + ": unexpected character '" +
                                  std::string(1, ch) + "'");
      }
      grid.ink.push_back(ch == '#');
    }
    ++grid.rows;
  }
  if (grid.rows == 0) return engine::Unexpected("the grid has no rows");
  return grid;
}

Image renderNearest(const Grid& grid, int w, int h, Rgba ink) {
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    // The block under the pixel centre (y + 0.5) * rows / h, in whole numbers.
    int r = (2 * y + 1) * grid.rows / (2 * h);
    for (int x = 0; x < w; ++x) {
      int c = (2 * x + 1) * grid.cols / (2 * w);
      if (grid.at(c, r)) img.at(x, y) = ink;
    }
  }
  return img;
}

namespace {

// How much of pixel p, in units of 1 / blocks of a pixel, lies in block b when n pixels are split
// into the given number of blocks.
long overlap(int p, int b, int n, int blocks) {
  long lo = std::max<long>(long(p) * blocks, long(b) * n);
  long hi = std::min<long>(long(p + 1) * blocks, long(b + 1) * n);
  return std::max(0L, hi - lo);
}

}  // namespace

Image renderCoverage(const Grid& grid, int w, int h, Rgba ink) {
  Image img(w, h);
  const long whole = long(grid.cols) * grid.rows;
  for (int y = 0; y < h; ++y) {
    int r0 = y * grid.rows / h;
    int r1 = std::min(grid.rows - 1, ((y + 1) * grid.rows - 1) / h);
    for (int x = 0; x < w; ++x) {
      int c0 = x * grid.cols / w;
      int c1 = std::min(grid.cols - 1, ((x + 1) * grid.cols - 1) / w);
      long covered = 0;
      for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
          if (grid.at(c, r)) covered += overlap(x, c, w, grid.cols) * overlap(y, r, h, grid.rows);
        }
      }
      if (covered == 0) continue;
      img.at(x, y) = {ink.r, ink.g, ink.b, uint8_t((255 * covered + whole / 2) / whole)};
    }
  }
  return img;
}

}  // namespace artgen
