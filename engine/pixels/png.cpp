// PNG decoding with libspng: limits first, then one whole-image decode with every return
// checked and the file read to its end, so that a hostile header or a damaged stream gives an
// error and never a crash or a partial picture.
#include "engine/pixels/png.h"

#include <spng.h>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/out_of_memory.h"

namespace engine {

namespace {

// Ancillary chunks that libspng keeps in memory (text, ICC profiles) may not be bigger than
// this, one by one and together; the pixel data is not cached and so not limited by it.
constexpr std::size_t maxChunkBytes = std::size_t{8} << 20;
constexpr std::size_t maxCachedBytes = std::size_t{32} << 20;

struct CtxFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxFree>;

constexpr std::array<std::uint8_t, 8> pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// What the stream reader saw: the file, the first read error, whether it ran out, and the
// file's first bytes.
struct Stream {
  File& file;
  std::optional<Error> error;
  bool ended = false;
  std::array<std::uint8_t, 8> head{};
  std::size_t headLen = 0;

  // libspng reads the signature together with the header, so a short file that is no PNG at
  // all would otherwise be reported as cut off.
  bool NotPng() const {
    return !std::equal(head.begin(), head.begin() + headLen, pngSignature.begin());
  }
};

// libspng wants exactly `length` bytes or an end-of-stream code.
int readStream(spng_ctx*, void* user, void* dst, std::size_t length) {
  auto& s = *static_cast<Stream*>(user);
  auto* out = static_cast<std::uint8_t*>(dst);
  while (length > 0) {
    auto n = s.file.Read({out, length});
    if (!n) {
      s.error = std::move(n.error());
      return SPNG_IO_ERROR;
    }
    if (*n == 0) {
      s.ended = true;
      return SPNG_IO_EOF;
    }
    const std::size_t keep = std::min(*n, s.head.size() - s.headLen);
    std::copy_n(out, keep, s.head.begin() + s.headLen);
    s.headLen += keep;
    out += *n;
    length -= *n;
  }
  return 0;
}

Failure<> spngFail(int code) {
  return Fail(spng_strerror(code));
}

// Brings in the memory of a large new buffer in one call, where each page would otherwise
// trap on its first write: a trap costs microseconds in a virtual machine, and the pictures
// take over 1,500 pages. Only whole pages inside the buffer; where the system cannot, the
// pages come in as they are written.
void prefault(void* start, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  constexpr std::uintptr_t Page = 4096;
  if (bytes < 64 * Page) return;
  const auto at = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t from = (at + Page - 1) & ~(Page - 1), to = (at + bytes) & ~(Page - 1);
  madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)start, (void)bytes;
#endif
}

// Four bytes a pixel from three: each pixel's bytes and the next one's first, read as one
// word whose top byte becomes the alpha (the last pixel alone, so as not to read past the row).
void opaqueFromRgb(const std::uint8_t* rgb, Rgba* out, std::size_t w) {
  static_assert(std::endian::native == std::endian::little, "the alpha is the word's top byte");
  if (w == 0) return;
  const auto one = [&](std::size_t x) {
    std::uint32_t v;
    std::memcpy(&v, rgb + 3 * x, 4);
    v |= 0xff000000u;
    std::memcpy(static_cast<void*>(out + x), &v, 4);
  };
  std::size_t x = 0;
  for (; x + 4 < w; x += 4) {  // four at a time, the last pixel always left for the end
    one(x), one(x + 1), one(x + 2), one(x + 3);
  }
  for (; x + 1 < w; ++x) one(x);
  const std::uint8_t* last = rgb + 3 * (w - 1);
  out[w - 1] = Rgba{last[0], last[1], last[2], 255};
}

// Decodes a picture that is not interlaced into `pixels`, sized for it, row by row. 8-bit RGB
// without transparency (the device artwork) comes out of the decoder as it is stored and takes its
// alpha here, several times quicker than the decoder's own conversion.
int decodeRows(spng_ctx* ctx, const spng_ihdr& ihdr, std::vector<Rgba>& pixels) {
  spng_trns trns{};
  const int hasTrns = spng_get_trns(ctx, &trns);
  if (hasTrns != 0 && hasTrns != SPNG_ECHUNKAVAIL) return hasTrns;
  const bool rgb = ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR && ihdr.bit_depth == 8 &&
                   hasTrns == SPNG_ECHUNKAVAIL;
  if (int e = spng_decode_image(ctx, nullptr, 0, rgb ? SPNG_FMT_RGB8 : SPNG_FMT_RGBA8,
                                SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE)) {
    return e;
  }
  const std::size_t w = ihdr.width;
  std::vector<std::uint8_t> stored(rgb ? w * 3 : 0);
  for (std::uint32_t y = 0; y < ihdr.height; ++y) {
    Rgba* row = pixels.data() + y * w;
    // The last row's call answers that the picture is complete.
    const int e = rgb ? spng_decode_row(ctx, stored.data(), stored.size())
                      : spng_decode_row(ctx, reinterpret_cast<std::uint8_t*>(row), w * 4);
    if (e != 0 && !(e == SPNG_EOI && y + 1 == ihdr.height)) return e;
    if (rgb) opaqueFromRgb(stored.data(), row, w);
  }
  return 0;
}

// Decodes from the stream `ctx` was given; a read error of the stream, if any, is the reason.
Result<DecodedPng> decode(spng_ctx* ctx, const Stream& stream) {
  auto failed = [&stream](int code) {
    if (stream.error) return Unexpected(*stream.error);
    if (stream.NotPng()) return spngFail(SPNG_ESIGNATURE);
    return spngFail(code);
  };
  spng_ihdr ihdr{};
  if (int e = spng_get_ihdr(ctx, &ihdr)) return failed(e);
  std::size_t len = 0;
  if (int e = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &len)) return failed(e);
  if (len > PngMaxDecodedBytes) {
    return Fail("image of " + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) +
                " pixels exceeds the decoded size limit");
  }
  const Making making("the pixels of a %u x %u picture", ihdr.width, ihdr.height);
  DecodedPng png;
  png.w = static_cast<int>(ihdr.width);
  png.h = static_cast<int>(ihdr.height);
  // Decoded straight into Rgba storage, four bytes a pixel in the same order: the image made
  // from it takes it over, so the picture's memory is written once and not copied.
  static_assert(sizeof(Rgba) == 4);
  if (len != static_cast<std::size_t>(ihdr.width) * ihdr.height * 4) return failed(SPNG_EOVERFLOW);
  png.pixels.reserve(len / 4);
  prefault(png.pixels.data(), len);
  png.pixels.resize(len / 4);
  if (ihdr.interlace_method != SPNG_INTERLACE_NONE) {
    auto* out = reinterpret_cast<std::uint8_t*>(png.pixels.data());
    if (int e = spng_decode_image(ctx, out, len, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
      return failed(e);
    }
  } else if (int e = decodeRows(ctx, ihdr, png.pixels)) {
    return failed(e);
  }
  // libspng stops at the end of the pixel data. Asking for a chunk that may follow it makes it
  // read on to IEND, which checks the last IDAT chunk's checksum and that the file goes on.
  std::uint32_t texts = 0;
  if (int e = spng_get_text(ctx, nullptr, &texts); e != 0 && e != SPNG_ECHUNKAVAIL) {
    return failed(e);
  }
  // libspng forgives a file cut inside its last checksum; we do not.
  if (stream.ended) return spngFail(SPNG_IO_EOF);
  return png;
}

// libspng's allocations, its zlib stream's among them, go through these: a request that finds
// no memory ends the process with the out-of-memory line, as the game's own allocations do,
// instead of coming back as a decoding error ("zlib init error") that would make an intact
// picture look damaged. The limits above keep every request to a size a picture may need.
void* pngMalloc(std::size_t size) {
  void* p = std::malloc(size);
  if (p == nullptr && size != 0) RanOutOfMemory();
  return p;
}
void* pngRealloc(void* block, std::size_t size) {
  void* p = std::realloc(block, size);
  if (p == nullptr && size != 0) RanOutOfMemory();
  return p;
}
void* pngCalloc(std::size_t count, std::size_t size) {
  void* p = std::calloc(count, size);
  if (p == nullptr && count != 0 && size != 0) RanOutOfMemory();
  return p;
}
void pngFree(void* block) {
  std::free(block);
}

// A decoder context with the size limits and the strict checksum rule set. The checksum of
// the inflated pixel data is not computed: every chunk's own checksum, which covers the
// compressed data, already fails a damaged file, and the second sum over every decoded byte
// was a fifth of the time it takes to load the pictures.
Result<Ctx> newContext() {
  spng_alloc alloc{pngMalloc, pngRealloc, pngCalloc, pngFree};
  Ctx ctx(spng_ctx_new2(&alloc, SPNG_CTX_IGNORE_ADLER32));
  if (!ctx) return spngFail(SPNG_EMEM);
  if (int e = spng_set_image_limits(ctx.get(), PngMaxSide, PngMaxSide)) return spngFail(e);
  if (int e = spng_set_chunk_limits(ctx.get(), maxChunkBytes, maxCachedBytes)) return spngFail(e);
  // A checksum mismatch in any chunk, critical or ancillary, fails the decode.
  if (int e = spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR)) return spngFail(e);
  return ctx;
}

}  // namespace

Result<DecodedPng> DecodePng(std::span<const std::uint8_t> bytes) {
  // Memory is read as a stream too, so that both sources check the file to its end alike.
  MemoryFile f("", bytes);
  return DecodePng(f);
}

Result<DecodedPng> DecodePng(File& f) {
  auto ctx = newContext();
  if (!ctx) return Unexpected(ctx.error());
  Stream stream{f, std::nullopt};
  if (int e = spng_set_png_stream(ctx->get(), readStream, &stream)) return spngFail(e);
  return decode(ctx->get(), stream);
}

}  // namespace engine
