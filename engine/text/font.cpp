#include "engine/text/font.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "engine/base/out_of_memory.h"
#include "engine/text/font_data.h"
#include FT_MODULE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

namespace engine {

namespace {

// 7.3 becomes 467 / 64 = 7.296875. Whole 64ths are exact in a double, so summing advances gathers
// no rounding error.
double RoundTo64th(double px) {
  return std::round(px * 64.0) / 64.0;
}

}  // namespace

std::string FreeTypeMessage(FT_Error code) {
  // FreeType's error list, included as a table of codes and messages. The macros leave
  // clang-format no statement to lay out, and its versions disagree on them, so it keeps off.
  // clang-format off
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
  static const struct {
    int code;
    const char* message;
  } messages[] =
#include FT_ERRORS_H
  for (const auto& m : messages) {
    if (m.message != nullptr && m.code == code) return m.message;
  }
  // clang-format on
  return "FreeType error " + std::to_string(code);
}

// The face goes first: closing the library also frees its remaining faces, so the other order
// would free this one twice.
FontData::~FontData() {
  if (face != nullptr) FT_Done_Face(face);
  // The library's memory is the engine's own record, which outlives it.
  if (library != nullptr) FT_Done_Library(library);
}

namespace {

// FreeType's allocations go through these: one that finds no memory ends the process with the
// out-of-memory line, as the game's own do, instead of coming back as some other error of the
// font's or of the text being drawn.
void* ftAlloc(FT_Memory, long size) {
  void* p = std::malloc(static_cast<std::size_t>(size));
  // A null for zero bytes is a lawful answer, not a lack of memory.
  if (p == nullptr && size > 0) RanOutOfMemory();
  return p;
}
void ftFree(FT_Memory, void* block) {
  std::free(block);
}
void* ftRealloc(FT_Memory, long, long size, void* block) {
  void* p = std::realloc(block, static_cast<std::size_t>(size));
  if (p == nullptr && size > 0) RanOutOfMemory();
  return p;
}
FT_MemoryRec_ ftMemory{nullptr, ftAlloc, ftFree, ftRealloc};

// A FreeType library with its default modules, allocating through ftMemory.
FT_Error newLibrary(FT_Library* library) {
  // A library made this way starts without modules and can open no font until the defaults are
  // added.
  if (FT_Error e = FT_New_Library(&ftMemory, library)) return e;
  FT_Add_Default_Modules(*library);
  FT_Set_Default_Properties(*library);
  return 0;
}

Result<FontSource> parse(std::shared_ptr<FontData> data) {
  if (FT_Error e = newLibrary(&data->library)) return Fail(FreeTypeMessage(e));
  if (data->bytes.empty()) return Fail("empty font data");
  if (FT_Error e = FT_New_Memory_Face(data->library, data->bytes.data(),
                                      static_cast<FT_Long>(data->bytes.size()), 0, &data->face)) {
    return Fail(FreeTypeMessage(e));
  }
  if (!FT_IS_SCALABLE(data->face) || data->face->units_per_EM == 0) {
    return Fail("font has no scalable outlines");
  }
  if (FT_Select_Charmap(data->face, FT_ENCODING_UNICODE) != 0) {
    return Fail("font has no Unicode character map");
  }
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(data->face, FT_SFNT_HHEA));
  if (hhea != nullptr) {
    data->ascender = hhea->Ascender;
    data->descender = hhea->Descender;
    data->lineGap = hhea->Line_Gap;
  } else {
    data->ascender = data->face->ascender;
    data->descender = data->face->descender;
    // With height 1200, ascender 900 and descender -200, the gap is 100.
    data->lineGap = data->face->height - data->face->ascender + data->face->descender;
  }
  return FontSource{std::move(data)};
}

}  // namespace

Result<FontSource> ParseFont(std::span<const std::uint8_t> bytes) {
  auto data = std::make_shared<FontData>();
  data->copy.assign(bytes.begin(), bytes.end());
  // Set after the copy is filled, since filling it allocates the storage this points into.
  data->bytes = data->copy;
  return parse(std::move(data));
}

Result<FontSource> ParseLastingFont(std::span<const std::uint8_t> bytes) {
  auto data = std::make_shared<FontData>();
  data->bytes = bytes;
  return parse(std::move(data));
}

// Printable ASCII, every text the game draws, in a flat table; anything else in a map.
struct CharTable {
  std::array<Face::CharInfo, 128> ascii;
  // Kept apart from the entries because glyph 0 with advance 0 can be a real answer.
  std::array<bool, 128> known{};
  std::unordered_map<char32_t, Face::CharInfo> other;
};

Face::Face(FontSource src, double size)
    : src_(std::move(src)),
      size_(size),
      cache_(NewGlyphCache()),
      chars_(std::make_shared<CharTable>()) {}

int Face::UnitsPerEm() const {
  return src_.data->face->units_per_EM;
}

double Face::Ascent() const {
  return src_.data->ascender * size_ / UnitsPerEm();
}

double Face::Descent() const {
  return -src_.data->descender * size_ / UnitsPerEm();
}

const Face::CharInfo& Face::Char(char32_t c) const {
  const auto look = [&] {
    FT_Face face = src_.data->face;
    CharInfo info;
    info.glyph = FT_Get_Char_Index(face, c);
    FT_Fixed units = 0;
    // Unscaled advances come in font units: 1229 of 2048 at size 16 is 614.5 / 64, kept as 615 /
    // 64. On failure the advance stays 0.
    if (FT_Get_Advance(face, info.glyph, FT_LOAD_NO_SCALE, &units) == 0) {
      info.advance = RoundTo64th(static_cast<double>(units) * size_ / UnitsPerEm());
    }
    return info;
  };
  CharTable& table = *chars_;
  if (c < table.ascii.size()) {
    if (!table.known[c]) table.ascii[c] = look(), table.known[c] = true;
    return table.ascii[c];
  }
  // References into this map survive later insertions, so a returned CharInfo stays good.
  auto [it, fresh] = table.other.try_emplace(c);
  if (fresh) it->second = look();
  return it->second;
}

char32_t NextCodepoint(std::string_view& s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // The caller must pass a non-empty view.
  const unsigned char b0 = byte(0);
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  char32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  if (len == 0 || static_cast<std::size_t>(len) > s.size()) {
    s.remove_prefix(1);
    return 0xFFFD;
  }
  for (int i = 1; i < len; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      s.remove_prefix(1);
      return 0xFFFD;
    }
    // E2 82 AC goes from 2 to 0x82 to 0x20AC.
    c = (c << 6) | (byte(i) & 0x3F);
  }
  static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  s.remove_prefix(len);
  // Refuses overlong forms, surrogates and values past Unicode's end. The sequence is already
  // dropped whole, so C0 80 gives one U+FFFD for two bytes.
  if (c < smallest[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  return c;
}

TextSize Measure(std::string_view text, const Face& face, double lineSpacing) {
  double widest = 0, pen = 0;
  int lines = 1;
  while (!text.empty()) {
    const char32_t c = NextCodepoint(text);
    if (c == U'\n') {
      widest = std::max(widest, pen);
      pen = 0;
      ++lines;
      continue;
    }
    pen += face.Advance(c);
  }
  // The last line has no newline to close it. Empty text counts as one line.
  widest = std::max(widest, pen);
  return {widest, (lines - 1) * lineSpacing + face.Ascent() + face.Descent()};
}

}  // namespace engine
