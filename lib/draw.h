// The game's drawing vocabulary inside the LCD: hard-edged shapes, sprites scaled to a height
// by their bottom centre, and text placed by the top-left corner of its line box.
#pragma once

#include <string_view>

#include "engine/pixels/image.h"
#include "engine/text/font.h"

namespace pomalune {

// One pixel: the one whose square has its top-left corner nearest (x, y).
void px(engine::Image& dst, float x, float y, engine::Rgba c);
// A line 1 pixel wide from (x1, y1) to (x2, y2), with flat ends.
void line(engine::Image& dst, float x1, float y1, float x2, float y2, engine::Rgba c);
// [x, x + w) x [y, y + h).
void rectFill(engine::Image& dst, float x, float y, float w, float h, engine::Rgba c);
// The rectangle's outline, 1 pixel wide and centred on its edges.
void rectStroke(engine::Image& dst, float x, float y, float w, float h, engine::Rgba c);
void circFill(engine::Image& dst, float cx, float cy, float r, engine::Rgba c);
// `img` scaled to `targetH` tall, keeping its proportions, with the midpoint of its bottom
// edge at (cx, cy).
void blitH(engine::Image& dst, const engine::Image& img, float cx, float cy, float targetH);

void drawText(engine::Image& dst, std::string_view s, double x, double y, const engine::Face& face,
              engine::Rgba c);
// Starts `s` half its width left of cx.
void drawTextCentered(engine::Image& dst, std::string_view s, double cx, double y,
                      const engine::Face& face, engine::Rgba c);
// Ends the advance of `s` at rx.
void drawTextRight(engine::Image& dst, std::string_view s, double rx, double y,
                   const engine::Face& face, engine::Rgba c);

}  // namespace pomalune
