#include "tools/screenshot/png_file.h"

#include <spng.h>

#include "engine/png.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace pomalune::tools {

namespace {

struct CtxFree {
  void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxFree>;

std::uint8_t Unpremultiply(std::uint8_t v, std::uint8_t a) {
  return a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, (v * 255 + a / 2) / a));
}

}  // namespace

engine::Status WritePng(const std::string& path, const engine::Image& img) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(img.pixels.size() * 4);
  for (const engine::Rgba p : img.pixels) {
    rgba.insert(rgba.end(),
                {Unpremultiply(p.r, p.a), Unpremultiply(p.g, p.a), Unpremultiply(p.b, p.a), p.a});
  }
  Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return engine::Fail("write " + path + ": out of memory");
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(img.w);
  ihdr.height = static_cast<std::uint32_t>(img.h);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx.get(), &ihdr);
  if (int e = spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG,
                                SPNG_ENCODE_FINALIZE)) {
    return engine::Fail("write " + path + ": " + spng_strerror(e));
  }
  std::size_t len = 0;
  int e = 0;
  std::unique_ptr<void, decltype(&std::free)> png(spng_get_png_buffer(ctx.get(), &len, &e),
                                                  &std::free);
  if (!png) return engine::Fail("write " + path + ": " + spng_strerror(e));
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(png.get()), static_cast<std::streamsize>(len));
  if (!out.flush()) return engine::Fail("write " + path + ": cannot write the file");
  return {};
}

engine::Result<engine::Image> ReadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return engine::Fail("read " + path + ": cannot open the file");
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto png = engine::DecodePng(bytes);
  if (!png) return engine::Wrap("read " + path + ": ", png.error());
  return engine::ImageFromPixels(png->w, png->h, std::move(png->pixels));
}

}  // namespace pomalune::tools
