// Stroke designs for the capitals the device carries: its name and the button labels.
#include "letters.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace artgen {

namespace {

using Stroke = std::vector<Point>;

// A letter's stroke centre lines in a space where the cap height is 1 and x runs from 0 to width.
struct Glyph {
  // Spans centre lines only; the stroke's thickness is added when the letter is placed.
  double width = 0;
  std::vector<Stroke> strokes;
};

// Points along an elliptical arc, angles in degrees, y pointing down.
Stroke arc(double cx, double cy, double rx, double ry, double from, double to) {
  // The angle moves evenly from the first value to the second, so a falling range runs the other
  // way round. With y down, -90 is the top and 90 the bottom.
  Stroke s;
  const int steps = 24;
  // Both ends are included, giving 25 points, so a neighbouring stroke can meet the arc exactly.
  for (int i = 0; i <= steps; ++i) {
    double a = (from + (to - from) * i / steps) * std::numbers::pi / 180.0;
    s.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return s;
}

// The last point of a and the first of b become neighbours in one polyline, so a straight line
// links them if they differ.
Stroke join(Stroke a, const Stroke& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Glyph glyph(char ch) {
  switch (ch) {
    case 'A':
      return {0.84, {{{0, 1}, {0.42, 0}, {0.84, 1}}, {{0.18, 0.64}, {0.66, 0.64}}}};
    case 'C':
      // Runs from the upper right over the top, left and bottom to the lower right, leaving the
      // right side open.
      return {0.78, {arc(0.39, 0.5, 0.39, 0.5, -45, -315)}};
    case 'E':
      return {0.62, {{{0.62, 0}, {0, 0}, {0, 1}, {0.62, 1}}, {{0, 0.5}, {0.52, 0.5}}}};
    case 'L':
      return {0.6, {{{0, 0}, {0, 1}, {0.6, 1}}}};
    case 'M':
      return {0.94, {{{0, 1}, {0, 0}, {0.47, 0.62}, {0.94, 0}, {0.94, 1}}}};
    case 'N':
      return {0.78, {{{0, 1}, {0, 0}, {0.78, 1}, {0.78, 0}}}};
    case 'O':
      return {0.86, {arc(0.43, 0.5, 0.43, 0.5, 0, 360)}};
    case 'P':
      return {0.68,
              {join(join({{0, 1}, {0, 0}, {0.4, 0}}, arc(0.4, 0.28, 0.28, 0.28, -90, 90)),
                    {{0.4, 0.56}, {0, 0.56}})}};
    case 'R':
      return {0.7,
              {join(join({{0, 1}, {0, 0}, {0.42, 0}}, arc(0.42, 0.27, 0.27, 0.27, -90, 90)),
                    {{0.42, 0.54}, {0, 0.54}}),
               {{0.36, 0.54}, {0.7, 1}}}};
    case 'S':
      // The upper arc ends at (0.35, 0.5), just where the lower one begins, so the two bowls form
      // one unbroken line.
      return {
          0.7,
          {join(arc(0.35, 0.25, 0.35, 0.25, -20, -270), arc(0.35, 0.75, 0.35, 0.25, -90, 160))}};
    case 'T':
      return {0.74, {{{0, 0}, {0.74, 0}}, {{0.37, 0}, {0.37, 1}}}};
    case 'U':
      // From 180 down to 0 the arc passes through 90, the bottom, and so joins the two uprights.
      return {0.8, {join(join({{0, 0}, {0, 0.6}}, arc(0.4, 0.6, 0.4, 0.4, 180, 0)), {{0.8, 0}})}};
    default:
      // Any other character, a space included, has no strokes but still moves the pen on.
      return {0.5, {}};
  }
}

// Draws text with x scaled by stretch; the centre line space maps to pixels by (x * sx, y * sy).
void drawScaled(Image& img, std::string_view text, double left, double top, double capHeight,
                double stretch, double gap, double thickness, Rgba c) {
  // Strokes reach half a thickness beyond their centre lines at top and bottom, so the centre
  // lines get the cap height less one thickness.
  double sy = capHeight - thickness;
  double sx = sy * stretch;
  double pen = left + thickness * 0.5;
  for (char ch : text) {
    Glyph g = glyph(ch);
    std::vector<Stroke> strokes;
    for (const Stroke& s : g.strokes) {
      Stroke placed;
      for (Point p : s) placed.push_back({pen + p.x * sx, top + thickness * 0.5 + p.y * sy});
      strokes.push_back(placed);
    }
    // Wider than the ink on every side, leaving room for the stroke's half thickness and its soft
    // edge.
    Box bounds{pen - thickness, top - 1, pen + g.width * sx + thickness, top + capHeight + 1};
    paintShape(
        img, bounds,
        [&](double x, double y) {
          // The nearest stroke decides, so the whole letter is painted as one shape and crossings
          // are not blended twice.
          double best = 1e9;
          for (const Stroke& s : strokes)
            best = std::min(best, polylineDistance(x, y, s, thickness));
          return best;
        },
        [&](double, double) { return c; });
    // The added thickness covers the half strokes on both sides, so gap is the clear space between
    // the letters' extents.
    pen += g.width * sx + thickness + gap;
  }
}

double totalWidth(std::string_view text) {
  double w = 0;
  for (char ch : text) w += glyph(ch).width;
  return w;
}

}  // namespace

void drawLettersIn(Image& img, std::string_view text, Box box, double gap, double thickness,
                   Rgba c) {
  double capHeight = box.y1 - box.y0;
  double n = double(text.size());
  // Gaps and stroke thickness do not stretch, so they come off first and the centre lines share
  // the rest. Eight letters with gap 24 and thickness 10 give up 168 + 80 = 248 pixels of the box.
  // capHeight must differ from thickness, or the next line divides by zero.
  double inkWidth = (box.x1 - box.x0) - gap * (n - 1) - thickness * n;
  double stretch = inkWidth / (totalWidth(text) * (capHeight - thickness));
  drawScaled(img, text, box.x0, box.y0, capHeight, stretch, gap, thickness, c);
}

void drawLettersCentred(Image& img, std::string_view text, double cx, double top, double capHeight,
                        double gap, double thickness, Rgba c) {
  double n = double(text.size());
  // The same sum as drawScaled's pen steps at stretch 1, without the last gap. For "START" at cap
  // height 15, gap 2.5 and thickness 3: 3.72 * 12 + 15 + 10 = 69.64.
  double width = totalWidth(text) * (capHeight - thickness) + thickness * n + gap * (n - 1);
  drawScaled(img, text, cx - width * 0.5, top, capHeight, 1.0, gap, thickness, c);
}

}  // namespace artgen
