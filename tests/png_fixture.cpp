// Making PNG test files: libspng's encoder for whole pictures, a chunk splitter and joiner
// with its own CRC for the damaged ones.
#include "tests/png_fixture.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace pomalune::testing {

namespace {

constexpr std::array<std::uint8_t, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::uint32_t getU32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b.at(at)} << 24 | std::uint32_t{b.at(at + 1)} << 16 |
         std::uint32_t{b.at(at + 2)} << 8 | b.at(at + 3);
}

void check(int e, const char* what) {
  if (e != 0) ADD_FAILURE() << "encoding a test PNG: " << what << ": " << spng_strerror(e);
}

}  // namespace

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

std::vector<std::uint8_t> EncodePng(const PngPicture& p) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  check(spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1), "buffer");
  spng_ihdr ihdr{};
  ihdr.width = p.w;
  ihdr.height = p.h;
  ihdr.bit_depth = p.bitDepth;
  ihdr.color_type = p.colorType;
  ihdr.interlace_method = p.interlaced ? SPNG_INTERLACE_ADAM7 : SPNG_INTERLACE_NONE;
  check(spng_set_ihdr(ctx, &ihdr), "ihdr");
  if (!p.palette.empty()) {
    spng_plte plte{};
    plte.n_entries = static_cast<std::uint32_t>(p.palette.size() / 3);
    for (std::uint32_t i = 0; i < plte.n_entries; ++i) {
      plte.entries[i] = {p.palette[3 * i], p.palette[3 * i + 1], p.palette[3 * i + 2], 255};
    }
    check(spng_set_plte(ctx, &plte), "plte");
  }
  if (!p.trns.empty()) {
    spng_trns trns{};
    auto u16 = [&](std::size_t i) {
      return static_cast<std::uint16_t>(p.trns.at(i) << 8 | p.trns.at(i + 1));
    };
    if (p.colorType == 3) {
      trns.n_type3_entries = static_cast<std::uint32_t>(p.trns.size());
      for (std::size_t i = 0; i < p.trns.size(); ++i) trns.type3_alpha[i] = p.trns[i];
    } else if (p.colorType == 0) {
      trns.gray = u16(0);
    } else {
      trns.red = u16(0), trns.green = u16(2), trns.blue = u16(4);
    }
    check(spng_set_trns(ctx, &trns), "trns");
  }
  // The encoder takes 16-bit samples in host byte order; the picture holds them big-endian.
  std::vector<std::uint8_t> host = p.samples;
  if (p.bitDepth == 16) {
    for (std::size_t i = 0; i + 1 < host.size(); i += 2) {
      const std::uint16_t v = static_cast<std::uint16_t>(host[i] << 8 | host[i + 1]);
      std::memcpy(&host[i], &v, 2);
    }
  }
  check(spng_encode_image(ctx, host.data(), host.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE),
        "encode");
  std::size_t len = 0;
  int error = 0;
  auto* buf = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &len, &error));
  check(error, "buffer");
  std::vector<std::uint8_t> png;
  if (buf != nullptr) png.assign(buf, buf + len);
  std::free(buf);
  spng_ctx_free(ctx);
  return png;
}

std::vector<Chunk> SplitPng(const std::vector<std::uint8_t>& png) {
  std::vector<Chunk> chunks;
  for (std::size_t at = signature.size(); at < png.size();) {
    const std::uint32_t n = getU32(png, at);
    Chunk c;
    c.type.assign(png.begin() + at + 4, png.begin() + at + 8);
    c.data.assign(png.begin() + at + 8, png.begin() + at + 8 + n);
    chunks.push_back(std::move(c));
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
    PutU32(png, at + 8 + c.data.size(), crc32(&png[at + 4], 4 + c.data.size()));
  }
  return png;
}

}  // namespace pomalune::testing
