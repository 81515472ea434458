// Making PNG test files: the tools' writer for whole pictures, a chunk splitter and joiner with
// its own CRC for the damaged ones.
#include "tests/png_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace pomalune::testing {

namespace {

// Builds and takes apart PNG files as byte vectors. EncodePng hands a whole picture to the shared
// writer, while SplitPng turns a file into chunks that a test can edit and JoinPng puts them back
// behind the signature. SplitPng drops the stored checksums and JoinPng computes new ones, so
// edited chunks come out with matching lengths and checksums.
constexpr std::array<std::uint8_t, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Inverting before and after makes the default 0 start from all ones, as PNG's CRC requires.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    // The subtraction gives an all-ones mask when the low bit is set and zero otherwise.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::uint32_t getU32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b.at(at)} << 24 | std::uint32_t{b.at(at + 1)} << 16 |
         std::uint32_t{b.at(at + 2)} << 8 | b.at(at + 3);
}

}  // namespace

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

std::vector<std::uint8_t> EncodePng(const PngPicture& p) {
  auto bytes = png::Encode(p);
  if (!bytes) ADD_FAILURE() << "encoding a test PNG: " << bytes.error();
  return bytes.value_or(std::vector<std::uint8_t>{});
}

std::vector<Chunk> SplitPng(const std::vector<std::uint8_t>& png) {
  std::vector<Chunk> chunks;
  for (std::size_t at = signature.size(); at < png.size();) {
    const std::uint32_t n = getU32(png, at);
    Chunk c;
    c.type.assign(png.begin() + at + 4, png.begin() + at + 8);
    c.data.assign(png.begin() + at + 8, png.begin() + at + 8 + n);
    chunks.push_back(std::move(c));
    // Length, type and checksum take 4 bytes each, so 5 data bytes advance 17.
    at += 12 + n;
  }
  return chunks;
}

std::vector<std::uint8_t> JoinPng(const std::vector<Chunk>& chunks) {
  std::vector<std::uint8_t> png(signature.begin(), signature.end());
  for (const Chunk& c : chunks) {
    const std::size_t at = png.size();
    png.resize(at + 12 + c.data.size());
    PutU32(png, at, static_cast<std::uint32_t>(c.data.size()));
    std::copy(c.type.begin(), c.type.end(), png.begin() + at + 4);
    std::copy(c.data.begin(), c.data.end(), png.begin() + at + 8);
    // The checksum covers type and data but not the length.
    PutU32(png, at + 8 + c.data.size(), crc32(&png[at + 4], 4 + c.data.size()));
  }
  return png;
}

}  // namespace pomalune::testing
