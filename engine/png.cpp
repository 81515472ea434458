// PNG decoding with libspng: limits first, then one whole-image decode with every return
// checked and the file read to its end, so that a hostile header or a damaged stream gives an
// error and never a crash or a partial picture.
#include "engine/png.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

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

// Bytes in memory read as a file.
class SpanFile : public File {
 public:
  explicit SpanFile(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  Result<std::size_t> Read(std::span<std::uint8_t> into) override {
    const std::size_t n = std::min(into.size(), bytes_.size());
    if (n > 0) std::memcpy(into.data(), bytes_.data(), n);
    bytes_ = bytes_.subspan(n);
    return n;
  }
  void Close() override {}

 private:
  std::span<const std::uint8_t> bytes_;
};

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
  DecodedPng png;
  png.w = static_cast<int>(ihdr.width);
  png.h = static_cast<int>(ihdr.height);
  // Decoded straight into Rgba storage, four bytes a pixel in the same order: the image made
  // from it takes it over, so the picture's memory is written once and not copied.
  static_assert(sizeof(Rgba) == 4);
  if (len != static_cast<std::size_t>(ihdr.width) * ihdr.height * 4) return failed(SPNG_EOVERFLOW);
  png.pixels.resize(len / 4);
  auto* out = reinterpret_cast<std::uint8_t*>(png.pixels.data());
  if (int e = spng_decode_image(ctx, out, len, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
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

// A decoder context with the size limits and the strict checksum rule set.
Result<Ctx> newContext() {
  Ctx ctx(spng_ctx_new(0));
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
  SpanFile f(bytes);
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
