// Hard-edged drawing into images: images under a uniform scale and translation with nearest
// sampling, filled and stroked shapes without anti-aliasing, all blended source-over and
// clipped to the destination.
//
// Coverage: pixel (i, j) is the square from (i, j) to (i + 1, j + 1). Axis-aligned edges move
// to floor(v + 0.5) first, so a half goes up, and every pixel between the moved edges is
// drawn; an image pixel takes the source pixel under the drawn pixel's centre mapped back
// through the transform. Slanted lines and discs set the pixels whose centres lie inside.
#pragma once

#include "engine/image.h"

namespace engine {

// Source point (u, v) lands on (scale * u + tx, scale * v + ty).
struct Transform {
  double scale = 1, tx = 0, ty = 0;
};

void DrawImage(Image& dst, const Image& src, const Transform& t);
void FillRect(Image& dst, float x, float y, float w, float h, Rgba c);
void StrokeLine(Image& dst, float x1, float y1, float x2, float y2, float width, Rgba c);
void StrokeRect(Image& dst, float x, float y, float w, float h, float width, Rgba c);
void FillCircle(Image& dst, float cx, float cy, float r, Rgba c);

}  // namespace engine
