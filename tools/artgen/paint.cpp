// Distance functions for the painted shapes and the plain fills built on them.
#include "paint.h"

#include <limits>

namespace artgen {

// Measures how far a point lies from each shape, in pixels, and fills shapes by handing paintShape
// that distance, a bounding box and one flat colour. paintShape turns the distance at a pixel's
// centre into coverage, so a centre exactly on an edge is painted at half strength.
double roundBoxDistance(double x, double y, Box b, double radius) {
  double hx = (b.x1 - b.x0) * 0.5, hy = (b.y1 - b.y0) * 0.5;
  // Capped at half of each side, so the inner box measured from below never gets a negative size.
  double r = std::min({radius, hx, hy});
  // With a 10 by 10 box at the origin and radius 2, the point (12, 5) gives qx = 7 - 3 = 4 and qy
  // = -3, hence a distance of 4 + 0 - 2 = 2.
  double qx = std::abs(x - (b.x0 + hx)) - (hx - r);
  double qy = std::abs(y - (b.y0 + hy)) - (hy - r);
  double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - r;
}

double discDistance(double x, double y, double cx, double cy, double r) {
  return std::hypot(x - cx, y - cy) - r;
}

double segmentDistance(double x, double y, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  // Clamping keeps the nearest point between a and b, which rounds the stroke's ends; a
  // zero-length segment is measured from a.
  double t = len2 > 0.0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

void fillRoundBox(Image& img, Box b, double radius, Rgba c) {
  paintShape(
      img, b, [&](double x, double y) { return roundBoxDistance(x, y, b, radius); },
      [&](double, double) { return c; });
}

void fillDisc(Image& img, double cx, double cy, double r, Rgba c) {
  paintShape(
      img, {cx - r, cy - r, cx + r, cy + r},
      [&](double x, double y) { return discDistance(x, y, cx, cy, r); },
      [&](double, double) { return c; });
}

double polylineDistance(double x, double y, const std::vector<Point>& points, double thickness) {
  double best = std::numeric_limits<double>::max();
  // A single point has no segment for the loop, so it is drawn as a dot.
  if (points.size() == 1) best = std::hypot(x - points[0].x, y - points[0].y);
  for (size_t i = 1; i < points.size(); ++i) {
    best = std::min(best, segmentDistance(x, y, points[i - 1], points[i]));
  }
  return best - thickness * 0.5;
}

void strokePolyline(Image& img, const std::vector<Point>& points, double thickness, Rgba c) {
  // Reads points[0], so the polyline must have at least one point.
  Box bounds{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    bounds = {std::min(bounds.x0, p.x), std::min(bounds.y0, p.y), std::max(bounds.x1, p.x),
              std::max(bounds.y1, p.y)};
  }
  bounds = inset(bounds, -thickness);
  paintShape(
      img, bounds, [&](double x, double y) { return polylineDistance(x, y, points, thickness); },
      [&](double, double) { return c; });
}

}  // namespace artgen
