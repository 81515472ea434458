// Where each picture goes and in which PNG kind.
#include "output.h"

#include <functional>

#include "pictures.h"
#include "tools/png_writer/png_writer.h"

namespace artgen {

namespace {

enum class PngKind {
  Rgb,   // truecolour without alpha; the picture's alpha is dropped
  Rgba,  // truecolour with alpha
};

// The picture as 8-bit truecolour samples, with or without alpha.
pomalune::png::Picture pngOf(const Image& img, PngKind kind) {
  const bool alpha = kind == PngKind::Rgba;
  pomalune::png::Picture p;
  p.w = uint32_t(img.width);
  p.h = uint32_t(img.height);
  p.colorType = alpha ? 6 : 2;
  p.samples.reserve(img.pixels.size() * (alpha ? 4 : 3));
  for (const Rgba& px : img.pixels) {
    p.samples.insert(p.samples.end(), {px.r, px.g, px.b});
    if (alpha) p.samples.push_back(px.a);
  }
  return p;
}

struct Output {
  std::filesystem::path path;
  PngKind kind;
  std::function<engine::Result<Image, std::string>()> make;
};

std::vector<Output> outputs() {
  std::vector<Output> out;
  out.push_back({"assets/background.png", PngKind::Rgb, [] { return makeBackground(); }});
  out.push_back({"assets/scooter.png", PngKind::Rgba, makeScooter});
  for (int f = 0; f < 4; ++f) {
    out.push_back({"assets/rabbit_f" + std::to_string(f) + ".png", PngKind::Rgba,
                   [f] { return makeRabbit(f); }});
  }
  for (int size : kIconSizes) {
    std::string dim = std::to_string(size) + "x" + std::to_string(size);
    out.push_back({std::filesystem::path("icons/hicolor") / dim / "apps/pomalune.png",
                   PngKind::Rgba, [size] { return makeIcon(size); }});
  }
  out.push_back({"docs/contact-sheet.png", PngKind::Rgb, makeContactSheet});
  return out;
}

}  // namespace

std::vector<std::filesystem::path> outputFiles() {
  std::vector<std::filesystem::path> paths;
  for (const Output& o : outputs()) paths.push_back(o.path);
  return paths;
}

engine::Result<void, std::string> writeAll(const std::filesystem::path& outDir) {
  for (const Output& o : outputs()) {
    auto image = o.make();
    if (!image) return engine::Unexpected("make " + o.path.string() + ": " + image.error());
    auto written = pomalune::png::Write(outDir / o.path, pngOf(*image, o.kind));
    if (!written) return written;
  }
  return {};
}

}  // namespace artgen
