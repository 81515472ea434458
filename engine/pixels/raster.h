// Hard-edged drawing into images: images under a uniform scale and translation with nearest
// sampling, filled and stroked shapes without anti-aliasing, all blended source-over and
// clipped to the destination.
//
// Coverage: pixel (i, j) is the square from (i, j) to (i + 1, j + 1). Axis-aligned edges move
// to floor(v + 0.5) first, so a half goes up, and every pixel between the moved edges is
// drawn; an image pixel takes the source pixel under the drawn pixel's centre mapped back
// through the transform. Slanted lines and discs set the pixels whose centres lie inside.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/size.h"
#include "engine/pixels/image.h"

namespace engine {

// The contract with the window's kept screen (engine/pixels/compose.h): every primitive that
// writes the pixels of an image calls BeginWrite on it first, so that a screen whose images the
// compositor was to lay has them laid before, and the image takes a new version; DrawImage onto
// the screen during a frame goes to the compositor instead. A primitive that forgets BeginWrite
// leaves the window showing stale pixels.

// Source point (u, v) lands on (scale * u + tx, scale * v + ty).
struct Transform {
  double scale = 1, tx = 0, ty = 0;
};

// Onto the window's screen during a frame, the compositor lays the image (engine/compose.h).
void DrawImage(Image& dst, const Image& src, const Transform& t);
void FillRect(Image& dst, float x, float y, float w, float h, Rgba c);
void StrokeLine(Image& dst, float x1, float y1, float x2, float y2, float width, Rgba c);
void StrokeRect(Image& dst, float x, float y, float w, float h, float width, Rgba c);
void FillCircle(Image& dst, float cx, float cy, float r, Rgba c);

inline bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
// The smallest rectangle that holds both.
PixelRect Union(const PixelRect& a, const PixelRect& b);
// Joins neighbours in the list that overlap or nearly join (their union at most a quarter
// larger than the two), so that they are sent as one.
void JoinNeighbours(std::vector<PixelRect>& rects);

// The pixels of `dst` that DrawImage of `src` under `t` draws.
PixelRect DrawnRect(const Image& dst, const Image& src, const Transform& t);
// DrawImage limited to the pixels of `clip`, each drawn exactly as DrawImage draws it; for the
// compositor, which it bypasses.
void DrawImageIn(Image& dst, const Image& src, const Transform& t, PixelRect clip);

}  // namespace engine
