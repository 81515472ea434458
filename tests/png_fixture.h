// PNG files made in the test: pictures of any kind encoded with libspng, and the chunk surgery
// that makes damaged ones (a header that lies, a cut-off stream, a wrong checksum).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pomalune::testing {

// A picture in the PNG's own sample layout: rows of packed samples, 16-bit samples high byte
// first, no filter bytes.
struct PngPicture {
  std::uint32_t w = 0, h = 0;
  std::uint8_t colorType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  std::uint8_t bitDepth = 8;
  bool interlaced = false;
  std::vector<std::uint8_t> samples;
  std::vector<std::uint8_t> palette;  // RGB triples, for colour type 3
  std::vector<std::uint8_t> trns;     // the tRNS chunk's contents, if any
};

// The PNG file of `p`.
std::vector<std::uint8_t> EncodePng(const PngPicture& p);

struct Chunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

// The chunks of a well-formed PNG file, and a file made of chunks with correct checksums.
std::vector<Chunk> SplitPng(const std::vector<std::uint8_t>& png);
std::vector<std::uint8_t> JoinPng(const std::vector<Chunk>& chunks);

// A big-endian 32-bit value written at `at`.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v);

}  // namespace pomalune::testing
