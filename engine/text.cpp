/*
 * Hands out empty glyph caches, and a DrawText that leaves images untouched.
 */
#include "engine/text.h"

namespace engine {

struct GlyphCache {};

std::shared_ptr<GlyphCache> NewGlyphCache() {
  return std::make_shared<GlyphCache>();
}

void DrawText(Image&, std::string_view, const Face&, double, double, Rgba) {}

}  // namespace engine
