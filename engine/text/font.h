// TrueType faces: font data parsed once into a source, and faces over it at a pixel size,
// with the metrics and advances that text layout needs. Drawing text is in text.h.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/base/error.h"

namespace engine {

struct FontData;    // the parsed font; defined where the parser lives
struct GlyphCache;  // rasterised glyphs of one face; defined with the text drawing
struct CharTable;   // each character's glyph and advance at one face's size, as first asked

// Parsed font data, shared by every face made over it.
struct FontSource {
  std::shared_ptr<const FontData> data;
};

// A new, empty cache for one face.
std::shared_ptr<GlyphCache> NewGlyphCache();

// Parses TrueType or OpenType data from memory; the bytes are copied.
Result<FontSource> ParseFont(std::span<const std::uint8_t> bytes);
// The same over bytes that live as long as the program, such as a font compiled into it: read
// where they are, not copied.
Result<FontSource> ParseLastingFont(std::span<const std::uint8_t> bytes);

// A face: a source at a size in pixels per em of the image that text is drawn into.
class Face {
 public:
  Face() = default;
  Face(FontSource src, double size);

  bool Valid() const { return src_.data != nullptr; }
  double Size() const { return size_; }
  int UnitsPerEm() const;
  // Vertical metrics in pixels at this size, from the horizontal header; descent is positive.
  double Ascent() const;
  double Descent() const;
  // The advance of one character in pixels, rounded to 1/64 pixel with halves away from zero.
  // A character the font lacks advances by its missing-glyph box.
  double Advance(char32_t c) const { return Char(c).advance; }

  // One character as this face draws it: its glyph in the font (0, the missing-glyph box, for
  // a character the font lacks) and its advance as above. Asked of the font once per
  // character and kept, as the same texts are laid out every frame.
  struct CharInfo {
    std::uint32_t glyph = 0;
    double advance = 0;
  };
  const CharInfo& Char(char32_t c) const;

  const FontSource& Source() const { return src_; }
  GlyphCache& Cache() const { return *cache_; }

 private:
  FontSource src_;
  double size_ = 0;
  std::shared_ptr<GlyphCache> cache_;
  std::shared_ptr<CharTable> chars_;
};

struct TextSize {
  double width = 0, height = 0;
};

// Width: the advance of the longest line (the sum of its characters' advances). Height:
// (lines - 1) * lineSpacing + ascent + descent. The text is UTF-8; "\n" breaks lines, and
// bytes that are not UTF-8 count as U+FFFD.
TextSize Measure(std::string_view text, const Face& face, double lineSpacing);

// Decodes one UTF-8 character from the front of `s` and drops it; malformed bytes give
// U+FFFD and drop one byte, so every string makes progress.
char32_t NextCodepoint(std::string_view& s);

}  // namespace engine
