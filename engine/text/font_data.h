// The parsed font behind a FontSource; only the engine's font and text code see FreeType.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct FontData {
  std::vector<std::uint8_t> copy;       // the font's bytes, unless they live as long as the program
  std::span<const std::uint8_t> bytes;  // what FreeType reads for as long as the face lives
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int ascender = 0, descender = 0, lineGap = 0;  // font units, horizontal header

  FontData() = default;
  FontData(const FontData&) = delete;
  FontData& operator=(const FontData&) = delete;
  ~FontData();
};

// FreeType's own words for an error code.
std::string FreeTypeMessage(FT_Error code);

}  // namespace engine
