// The text path under arbitrary input: any bytes measured and drawn with the game's face at
// any position, and damaged font data parsed (and, when it parses, used).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/pixels/image.h"
#include "engine/text/font.h"
#include "engine/text/text.h"

namespace {

const std::vector<std::uint8_t>& FontBytes() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::ifstream in(POMALUNE_FUZZ_FONT, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

const engine::Face& HudFace() {
  static const engine::Face face(*engine::ParseFont(FontBytes()), 8);
  return face;
}

void Use(const engine::Face& face, std::string_view text, double x, double y) {
  engine::Image lcd = engine::NewImage(240, 136);
  const engine::TextSize size = engine::Measure(text, face, 0);
  if (!(size.width >= 0)) std::abort();
  engine::DrawText(lcd, text, face, x, y, {26, 28, 44, 255});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte picks the mode; positions come from the next bytes.
  const std::uint8_t mode = data[0];
  std::int16_t px = 0, py = 0;
  if (size >= 5) {
    std::memcpy(&px, data + 1, 2);
    std::memcpy(&py, data + 3, 2);
  }
  const std::uint8_t* rest = data + (size >= 5 ? 5 : 1);
  const std::size_t restSize = size - (size >= 5 ? 5 : 1);
  const std::string_view text(reinterpret_cast<const char*>(rest), restSize);

  if (mode % 4 != 3) {
    Use(HudFace(), text, px / 16.0, py / 16.0);
    return 0;
  }
  // Damage the real font: overwrite a few bytes at positions the input chooses.
  std::vector<std::uint8_t> font = FontBytes();
  for (std::size_t i = 0; i + 3 <= restSize; i += 3) {
    const std::size_t at = (rest[i] | rest[i + 1] << 8 | (rest[i + 2] & 0x0f) << 16) % font.size();
    font[at] = rest[i + 2];
  }
  if (restSize % 7 == 0) font.resize(font.size() * restSize / (restSize + 64));
  auto src = engine::ParseFont(font);
  if (src) Use(engine::Face(*src, 8), "SCORE 0123456789 MISS X", px / 16.0, py / 16.0);
  return 0;
}
