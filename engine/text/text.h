// Drawing text with a face: unhinted outlines, anti-aliased coverage at each glyph's
// fractional pen position, the whole text placed on a whole pixel.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/base/error.h"
#include "engine/pixels/image.h"
#include "engine/text/font.h"

namespace engine {

// Draws the UTF-8 `text` into `dst` with the top-left corner of its line box at (x, y) moved
// to a whole pixel, blending `c` (straight alpha) by each pixel's coverage. The baseline lies
// the ascent, taken down to a whole pixel, below the top. As in Measure, "\n" starts a new
// line `lineSpacing` below the last one, and bytes that are not UTF-8 draw as U+FFFD.
void DrawText(Image& dst, std::string_view text, const Face& face, double x, double y, Rgba c,
              double lineSpacing = 0);

// Whether the face can draw every character the game's texts may hold, printable ASCII: each
// is in the font, its glyph loads, and each but the space has an outline inside the font's
// bounds that inks some pixel. A font that parses can still be damaged past that, and would
// draw its texts blank or as noise. The glyphs stay in the face's cache.
Status CheckFace(const Face& face);

// How many glyph bitmaps the face's cache holds: one per glyph and 1/64-pixel pen offset.
std::size_t CachedGlyphs(const Face& face);

}  // namespace engine
