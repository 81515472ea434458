// PNG encoding through libspng, and writing the file.
#include "tools/png_writer/png_writer.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

namespace pomalune::png {

namespace {

// Lets a unique_ptr own the libspng context, so each early return in Encode releases it.
struct CtxFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

engine::Failure<std::string> spngFailure(const char* what, int err) {
  return engine::Failure<std::string>(std::string("encode png: ") + what + ": " +
                                      spng_strerror(err));
}

// Joins two bytes, high one first: 0x12, 0x34 gives 0x1234. Both reads go through at(), so an
// index past the end throws instead of reading stray memory.
std::uint16_t bigEndian16(const std::vector<std::uint8_t>& b, std::size_t i) {
  return static_cast<std::uint16_t>(b.at(i) << 8 | b.at(i + 1));
}

}  // namespace

engine::Result<std::vector<std::uint8_t>, std::string> Encode(const Picture& p) {
  std::unique_ptr<spng_ctx, CtxFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return engine::Failure<std::string>("encode png: out of memory");
  // Keeps the output in memory inside the context; spng_get_png_buffer below depends on this.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 9);
  spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);

  spng_ihdr ihdr{};
  ihdr.width = p.w;
  ihdr.height = p.h;
  ihdr.bit_depth = p.bitDepth;
  ihdr.color_type = p.colorType;
  ihdr.interlace_method = p.interlaced ? SPNG_INTERLACE_ADAM7 : SPNG_INTERLACE_NONE;
  if (int err = spng_set_ihdr(ctx.get(), &ihdr)) return spngFailure("header", err);
  if (!p.palette.empty()) {
    spng_plte plte{};
    // Whole triples only: 768 bytes make 256 entries, and one or two leftover bytes are dropped.
    // The loop stops at 256, the size of the entries array, while a larger count still reaches
    // spng_set_plte, which rejects it.
    plte.n_entries = static_cast<std::uint32_t>(p.palette.size() / 3);
    for (std::uint32_t i = 0; i < plte.n_entries && i < 256; ++i)
      plte.entries[i] = {p.palette[3 * i], p.palette[3 * i + 1], p.palette[3 * i + 2], 255};
    if (int err = spng_set_plte(ctx.get(), &plte)) return spngFailure("palette", err);
  }
  if (!p.trns.empty()) {
    spng_trns trns{};
    // The layout of trns depends on the colour type: one alpha byte per palette entry for indexed,
    // one 16-bit grey value for greyscale, and otherwise three 16-bit values read as red, green
    // and blue.
    if (p.colorType == SPNG_COLOR_TYPE_INDEXED) {
      trns.n_type3_entries = static_cast<std::uint32_t>(std::min<std::size_t>(p.trns.size(), 256));
      std::memcpy(trns.type3_alpha, p.trns.data(), trns.n_type3_entries);
    } else if (p.colorType == SPNG_COLOR_TYPE_GRAYSCALE) {
      trns.gray = bigEndian16(p.trns, 0);
    } else {
      trns.red = bigEndian16(p.trns, 0);
      trns.green = bigEndian16(p.trns, 2);
      trns.blue = bigEndian16(p.trns, 4);
    }
    if (int err = spng_set_trns(ctx.get(), &trns)) return spngFailure("transparency", err);
  }
  // The encoder takes 16-bit samples in host byte order; the picture holds them big-endian.
  std::vector<std::uint8_t> host = p.samples;
  if (p.bitDepth == 16) {
    // On a little-endian host the bytes 12 34 become 34 12; on a big-endian one they stay put. The
    // bound i + 1 leaves an odd last byte alone.
    for (std::size_t i = 0; i + 1 < host.size(); i += 2) {
      const std::uint16_t v = bigEndian16(host, i);
      std::memcpy(&host[i], &v, 2);
    }
  }
  // SPNG_FMT_PNG says the samples already have the layout the header declares, so none are
  // converted. Finalizing also writes the end chunk, which completes the file.
  if (int err = spng_encode_image(ctx.get(), host.data(), host.size(), SPNG_FMT_PNG,
                                  SPNG_ENCODE_FINALIZE)) {
    return spngFailure("image", err);
  }
  std::size_t len = 0;
  int err = 0;
  // The caller owns the buffer libspng hands over, hence the free() deleter; the bytes are copied
  // into the vector before it runs.
  std::unique_ptr<void, decltype(&std::free)> buf(spng_get_png_buffer(ctx.get(), &len, &err),
                                                  &std::free);
  if (!buf) return spngFailure("buffer", err);
  const auto* bytes = static_cast<const std::uint8_t*>(buf.get());
  return std::vector<std::uint8_t>(bytes, bytes + len);
}

engine::Result<void, std::string> WriteFile(const std::filesystem::path& path,
                                            std::span<const std::uint8_t> bytes) {
  const std::string where = "write " + path.string() + ": ";
  std::error_code ec;
  // Directories that already exist are no error, and ec stays clear for a bare file name.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return engine::Failure<std::string>(where + ec.message());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the last buffered bytes, so the check must follow it. A failed open, write or
  // flush all leave the stream in a failed state.
  out.close();
  if (!out) return engine::Failure<std::string>(where + "cannot write the file");
  return {};
}

engine::Result<void, std::string> Write(const std::filesystem::path& path, const Picture& p) {
  auto bytes = Encode(p);
  // Encode knows no path, so it is added here; WriteFile's errors already carry it.
  if (!bytes) return engine::Failure<std::string>("write " + path.string() + ": " + bytes.error());
  return WriteFile(path, *bytes);
}

}  // namespace pomalune::png
