// Encoding pictures as PNG files: 8 bits per channel, non-interlaced, RGB or RGBA.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/error.h"
#include "image.h"

namespace artgen {

enum class PngKind {
  Rgb,   // truecolour without alpha; the picture's alpha is dropped
  Rgba,  // truecolour with alpha
};

engine::Result<std::vector<uint8_t>, std::string> encodePng(const Image& img, PngKind kind);

// Writes the encoded picture to path, creating its parent directories.
engine::Result<void, std::string> writePng(const std::filesystem::path& path, const Image& img,
                                           PngKind kind);

}  // namespace artgen
