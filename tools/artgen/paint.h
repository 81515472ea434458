// Anti-aliased painting by signed distance: rounded boxes, discs and thick polylines.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "image.h"

namespace artgen {

// A rectangle by its pixel edges: it covers columns x0 to x1 - 1 and rows y0 to y1 - 1 when the
// edges are whole numbers.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The box holding pixel columns x0 to x1 and rows y0 to y1, both ends included.
inline Box pixelBox(int x0, int y0, int x1, int y1) {
  return {double(x0), double(y0), x1 + 1.0, y1 + 1.0};
}

inline Box inset(Box b, double d) {
  return {b.x0 + d, b.y0 + d, b.x1 - d, b.y1 - d};
}

struct Point {
  double x = 0, y = 0;
};

// Signed distances from (x, y): negative inside the shape, positive outside.
double roundBoxDistance(double x, double y, Box b, double radius);
double discDistance(double x, double y, double cx, double cy, double r);
double segmentDistance(double x, double y, Point a, Point b);

// Paints every pixel of bounds whose centre lies inside the shape given by distance(x, y), with
// the colour colour(x, y); pixels that the shape's edge crosses get the share it covers, which the
// distance at the centre approximates.
template <class Distance, class Colour>
void paintShape(Image& img, Box bounds, Distance distance, Colour colour) {
  int x0 = std::max(0, int(std::floor(bounds.x0)) - 1);
  int y0 = std::max(0, int(std::floor(bounds.y0)) - 1);
  int x1 = std::min(img.width, int(std::ceil(bounds.x1)) + 1);
  int y1 = std::min(img.height, int(std::ceil(bounds.y1)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      double cx = x + 0.5, cy = y + 0.5;
      double cover = std::clamp(0.5 - distance(cx, cy), 0.0, 1.0);
      if (cover > 0.0) blend(img, x, y, colour(cx, cy), cover);
    }
  }
}

void fillRoundBox(Image& img, Box b, double radius, Rgba c);
void fillDisc(Image& img, double cx, double cy, double r, Rgba c);
// A polyline stroked with round joins and ends; its ink reaches thickness / 2 from the points.
void strokePolyline(Image& img, const std::vector<Point>& points, double thickness, Rgba c);
// The distance to a stroked polyline, for shapes made of several strokes.
double polylineDistance(double x, double y, const std::vector<Point>& points, double thickness);

}  // namespace artgen
