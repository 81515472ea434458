/*
 * Converts between the engine's premultiplied images and PNG files on disk. Writing divides the
 * alpha back out of each pixel and hands the 8-bit RGBA samples to the shared encoder; reading
 * loads the whole file into memory before decoding it.
 */
#include "tools/screenshot/png_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/pixels/png.h"
#include "tools/png_writer/png_writer.h"

namespace pomalune::tools {

namespace {

std::uint8_t Unpremultiply(std::uint8_t v, std::uint8_t a) {
  // Adding a / 2 rounds to nearest: v = 64, a = 128 gives (16320 + 64) / 128 = 128. Zero alpha
  // would divide by zero, and min caps a v above a.
  return a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, (v * 255 + a / 2) / a));
}

}  // namespace

engine::Status WritePng(const std::string& path, const engine::Image& img) {
  png::Picture p;  // 8-bit RGBA
  p.w = static_cast<std::uint32_t>(img.w);
  p.h = static_cast<std::uint32_t>(img.h);
  p.samples.reserve(img.pixels.size() * 4);
  for (const engine::Rgba px : img.pixels) {
    p.samples.insert(p.samples.end(), {Unpremultiply(px.r, px.a), Unpremultiply(px.g, px.a),
                                       Unpremultiply(px.b, px.a), px.a});
  }
  if (auto written = png::Write(path, p); !written) return engine::Fail(written.error());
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
