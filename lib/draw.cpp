/*
 * Forwards the game's shapes and text to the engine's raster and text calls, with every stroke 1
 * wide. Sprites and aligned text first have their anchor turned into a top-left corner; both
 * aligned forms measure the text, then go through drawText.
 */
#include "lib/draw.h"

#include "engine/pixels/raster.h"
#include "engine/text/text.h"

namespace pomalune {

void px(engine::Image& dst, float x, float y, engine::Rgba c) {
  engine::FillRect(dst, x, y, 1, 1, c);
}

void line(engine::Image& dst, float x1, float y1, float x2, float y2, engine::Rgba c) {
  engine::StrokeLine(dst, x1, y1, x2, y2, 1, c);
}

void rectFill(engine::Image& dst, float x, float y, float w, float h, engine::Rgba c) {
  engine::FillRect(dst, x, y, w, h, c);
}

void rectStroke(engine::Image& dst, float x, float y, float w, float h, engine::Rgba c) {
  engine::StrokeRect(dst, x, y, w, h, 1, c);
}

void circFill(engine::Image& dst, float cx, float cy, float r, engine::Rgba c) {
  engine::FillCircle(dst, cx, cy, r, c);
}

void blitH(engine::Image& dst, const engine::Image& img, float cx, float cy, float targetH) {
  const double w = img.Width(), h = img.Height();
  // An image 80 wide and 50 high with targetH 25 gives s = 0.5, so its left edge lies at cx - 20
  // and its top at cy - 25. The height must not be zero, as s divides by it.
  const double s = static_cast<double>(targetH) / h;
  engine::DrawImage(dst, img, {s, static_cast<double>(cx) - w * s * 0.5, cy - h * s});
}

void drawText(engine::Image& dst, std::string_view s, double x, double y, const engine::Face& face,
              engine::Rgba c) {
  engine::DrawText(dst, s, face, x, y, c);
}

void drawTextCentered(engine::Image& dst, std::string_view s, double cx, double y,
                      const engine::Face& face, engine::Rgba c) {
  // With an invalid face the text is neither measured nor drawn.
  if (!face.Valid()) return;
  const double w = engine::Measure(s, face, 0).width;
  drawText(dst, s, cx - w * 0.5, y, face, c);
}

void drawTextRight(engine::Image& dst, std::string_view s, double rx, double y,
                   const engine::Face& face, engine::Rgba c) {
  if (!face.Valid()) return;
  const double w = engine::Measure(s, face, 0).width;
  drawText(dst, s, rx - w, y, face, c);
}

}  // namespace pomalune
