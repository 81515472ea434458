// PNG encoding through libspng, with the compression settings fixed so output is reproducible.
#include "png.h"

#include <spng.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace artgen {

namespace {

// Encodes an Image to PNG bytes in memory through libspng, then writes them to disk as a separate
// step. writePng touches the disk only after encodePng has succeeded, so a failed encoding leaves
// an existing file as it was. Failures from either step come back as text in the Result, and
// CtxFree releases the context on every return path.
struct CtxFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

std::string spngError(const char* what, int err) {
  return std::string(what) + ": " + spng_strerror(err);
}

}  // namespace

engine::Result<std::vector<uint8_t>, std::string> encodePng(const Image& img, PngKind kind) {
  std::unique_ptr<spng_ctx, CtxFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return engine::Unexpected("encode png: out of memory");
  // Needed for spng_get_png_buffer below, which hands back the encoder's internal buffer.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 9);
  // Unfiltered rows: the pictures are flat enough to stay small, and they decode twice as
  // fast at start-up as rows with per-line filters.
  spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);

  const bool alpha = kind == PngKind::Rgba;
  spng_ihdr ihdr{};
  ihdr.width = uint32_t(img.width);
  ihdr.height = uint32_t(img.height);
  ihdr.bit_depth = 8;
  ihdr.color_type = alpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
  if (int err = spng_set_ihdr(ctx.get(), &ihdr))
    return engine::Unexpected(spngError("encode png", err));

  std::vector<uint8_t> raw;
  raw.reserve(img.pixels.size() * (alpha ? 4 : 3));
  for (const Rgba& p : img.pixels) {
    raw.insert(raw.end(), {p.r, p.g, p.b});
    if (alpha) raw.push_back(p.a);
  }
  // SPNG_FMT_PNG takes samples in the layout the header declares, so raw must hold exactly width *
  // height * 3 or 4 bytes: a 16 by 16 RGBA icon needs 1024. Finalizing also writes the closing
  // chunk.
  if (int err = spng_encode_image(ctx.get(), raw.data(), raw.size(), SPNG_FMT_PNG,
                                  SPNG_ENCODE_FINALIZE)) {
    return engine::Unexpected(spngError("encode png", err));
  }

  size_t len = 0;
  int err = 0;
  // Ownership of the buffer passes to this function, so it is copied into the vector and then
  // released with free, matching the library's default allocator.
  void* buf = spng_get_png_buffer(ctx.get(), &len, &err);
  if (!buf) return engine::Unexpected(spngError("encode png", err));
  std::vector<uint8_t> out(static_cast<uint8_t*>(buf), static_cast<uint8_t*>(buf) + len);
  free(buf);
  return out;
}

engine::Result<void, std::string> writePng(const std::filesystem::path& path, const Image& img,
                                           PngKind kind) {
  auto bytes = encodePng(img, kind);
  if (!bytes) return engine::Unexpected("write " + path.string() + ": " + bytes.error());
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Tests ec because create_directories also returns false when the directory already exists.
  if (ec) return engine::Unexpected("write " + path.string() + ": " + ec.message());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  // Closing flushes the stream, so a late write error is caught by the test below, as is a failed
  // open.
  out.close();
  if (!out) return engine::Unexpected("write " + path.string() + ": cannot write the file");
  return {};
}

}  // namespace artgen
