// PNG files made in the test: pictures of any kind through the tools' PNG writer, and the chunk
// surgery that makes damaged ones (a header that lies, a cut-off stream, a wrong checksum).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/png_writer/png_writer.h"

namespace pomalune::testing {

// A picture in the PNG's own sample layout (see the shared writer).
using PngPicture = png::Picture;

// The PNG file of `p`; a picture the writer refuses fails the test.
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
