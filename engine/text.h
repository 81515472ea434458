// Drawing text with a face: unhinted outlines, anti-aliased coverage at each glyph's
// fractional pen position, the whole text placed on a whole pixel.
#pragma once

#include <string_view>

#include "engine/font.h"
#include "engine/image.h"

namespace engine {

// Draws the UTF-8 `text` into `dst` with the top-left corner of its line box at (x, y),
// blending `c` by each pixel's coverage.
void DrawText(Image& dst, std::string_view text, const Face& face, double x, double y, Rgba c);

}  // namespace engine
