// The one PNG encoder of the project's tools and tests: the picture generator, the screenshot
// tool and the test fixtures all write their PNG files through it. The game itself only reads
// PNG (engine/png.h) and never writes a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/base/error.h"

namespace pomalune::png {

// A picture in the PNG's own sample layout: rows of packed samples, 16-bit samples high byte
// first, no filter bytes.
struct Picture {
  std::uint32_t w = 0, h = 0;
  std::uint8_t colorType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  std::uint8_t bitDepth = 8;
  bool interlaced = false;
  std::vector<std::uint8_t> samples;
  std::vector<std::uint8_t> palette;  // RGB triples, for colour type 3
  std::vector<std::uint8_t> trns;     // the tRNS chunk's contents, if any
};

// The PNG file of `p`, with fixed settings so that the same picture always gives the same bytes:
// the strongest compression and unfiltered rows, which the game decodes fastest at start-up.
engine::Result<std::vector<std::uint8_t>, std::string> Encode(const Picture& p);

// Writes `bytes` to `path`, creating the directories it needs.
engine::Result<void, std::string> WriteFile(const std::filesystem::path& path,
                                            std::span<const std::uint8_t> bytes);

// Encode and WriteFile together; the error names the path.
engine::Result<void, std::string> Write(const std::filesystem::path& path, const Picture& p);

}  // namespace pomalune::png
