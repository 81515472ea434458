// PNG decoding to straight-alpha 8-bit RGBA, from memory or from an open bundle file. Every
// PNG kind is accepted; transparency chunks are applied and every other ancillary chunk is
// ignored. Only png.cpp sees libspng.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/bundle.h"
#include "engine/base/error.h"
#include "engine/pixels/image.h"

namespace engine {

// The decoder refuses pictures larger than these, before allocating anything for them.
inline constexpr std::uint32_t PngMaxSide = 16384;                         // pixels, either side
inline constexpr std::size_t PngMaxDecodedBytes = std::size_t{256} << 20;  // RGBA8 output

struct DecodedPng {
  int w = 0, h = 0;
  std::vector<Rgba> pixels;  // w * h, row-major, straight alpha: ready for ImageFromPixels
};

// Decodes a whole PNG; truncated or corrupted data is an error, never a partial picture.
Result<DecodedPng> DecodePng(std::span<const std::uint8_t> bytes);
// The same, reading `f` from its current position; `f` stays open.
Result<DecodedPng> DecodePng(File& f);

}  // namespace engine
