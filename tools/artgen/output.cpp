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

// The Windows icon file: every icon size, each kept as its PNG file, which Windows reads in
// an icon since Vista. The directory comes first: a six-byte header, then an entry a size.
const std::filesystem::path IconFile = "icons/pomalune.ico";

engine::Result<std::vector<std::uint8_t>, std::string> iconFileOfSizes() {
  std::vector<std::vector<std::uint8_t>> pngs;
  for (int size : kIconSizes) {
    auto image = makeIcon(size);
    if (!image) return engine::Unexpected(image.error());
    auto png = pomalune::png::Encode(pngOf(*image, PngKind::Rgba));
    if (!png) return engine::Unexpected(png.error());
    pngs.push_back(std::move(*png));
  }
  std::vector<std::uint8_t> out;
  const auto put16 = [&out](std::uint32_t v) {
    out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)});
  };
  const auto put32 = [&](std::uint32_t v) {
    put16(v & 0xffff);
    put16(v >> 16);
  };
  put16(0);  // reserved
  put16(1);  // an icon, not a cursor
  put16(uint32_t(pngs.size()));
  std::uint32_t offset = uint32_t(6 + 16 * pngs.size());
  for (std::size_t i = 0; i < pngs.size(); ++i) {
    const auto dim = uint8_t(kIconSizes[i] % 256);  // 256 is written as 0
    out.insert(out.end(), {dim, dim, 0, 0});        // no palette, a reserved byte
    put16(1);                                       // colour planes
    put16(32);                                      // bits a pixel
    put32(uint32_t(pngs[i].size()));
    put32(offset);
    offset += uint32_t(pngs[i].size());
  }
  for (const auto& png : pngs) out.insert(out.end(), png.begin(), png.end());
  return out;
}

}  // namespace

std::vector<std::filesystem::path> outputFiles() {
  std::vector<std::filesystem::path> paths;
  for (const Output& o : outputs()) paths.push_back(o.path);
  paths.push_back(IconFile);
  return paths;
}

engine::Result<void, std::string> writeAll(const std::filesystem::path& outDir) {
  for (const Output& o : outputs()) {
    auto image = o.make();
    if (!image) return engine::Unexpected("make " + o.path.string() + ": " + image.error());
    auto written = pomalune::png::Write(outDir / o.path, pngOf(*image, o.kind));
    if (!written) return written;
  }
  auto icon = iconFileOfSizes();
  if (!icon) return engine::Unexpected("make " + IconFile.string() + ": " + icon.error());
  return pomalune::png::WriteFile(outDir / IconFile, *icon);
}

}  // namespace artgen
