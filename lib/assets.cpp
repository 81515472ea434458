// Loading the pictures and the text face: the built-in font first, then each picture of the
// bundle in turn, stopping at the first failure.
#include "lib/assets.h"

#include <cstdio>
#include <string>

#include "builtin/builtin.h"
#include "engine/base/bundle.h"
#include "engine/pixels/png.h"
#include "engine/text/text.h"

namespace pomalune {

namespace {

// Closes the file when loading leaves, whichever way it leaves.
struct CloseOnExit {
  engine::File& f;
  ~CloseOnExit() { f.Close(); }
};

constexpr double hudFontSize = 8;  // pixels of the LCD image

}  // namespace

engine::Result<engine::Image> loadImage(const engine::FileSystem& assetsFS, std::string_view name) {
  auto f = assetsFS.Open(name);
  if (!f) return engine::Wrap("open " + std::string(name) + ": ", std::move(f.error()));
  CloseOnExit closer{**f};
  auto img = engine::DecodePng(**f);
  if (!img) return engine::Wrap("decode " + std::string(name) + ": ", std::move(img.error()));
  return engine::ImageFromPixels(img->w, img->h, std::move(img->pixels));
}

namespace {

engine::Result<Assets> loadWith(const engine::FileSystem& assetsFS,
                                engine::Result<engine::FontSource> src) {
  if (!src) return engine::Wrap("load font: ", std::move(src.error()));

  Assets a;
  a.HudFont = engine::Face(std::move(*src), hudFontSize);
  // A font can parse and still be damaged past drawing its texts.
  if (engine::Status drawable = engine::CheckFace(a.HudFont); !drawable) {
    return engine::Wrap("load font: ", std::move(drawable.error()));
  }
  auto bg = loadImage(assetsFS, "assets/background.png");
  if (!bg) return engine::Unexpected(std::move(bg.error()));
  a.Bg = std::move(*bg);
  auto scooter = loadImage(assetsFS, "assets/scooter.png");
  if (!scooter) return engine::Unexpected(std::move(scooter.error()));
  a.Scooter = std::move(*scooter);
  for (int i = 0; i < static_cast<int>(a.Rabbit.size()); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "assets/rabbit_f%d.png", i);
    auto frame = loadImage(assetsFS, name);
    if (!frame) return engine::Unexpected(std::move(frame.error()));
    a.Rabbit[i] = std::move(*frame);
  }
  return a;
}

}  // namespace

// The built-in font is part of the program: FreeType reads it where it is.
engine::Result<Assets> LoadAssets(const engine::FileSystem& assetsFS) {
  return loadWith(assetsFS, engine::ParseLastingFont(pomalune::BuiltInFont()));
}

engine::Result<Assets> LoadAssets(const engine::FileSystem& assetsFS,
                                  std::span<const std::uint8_t> font) {
  return loadWith(assetsFS, engine::ParseFont(font));
}

// The images are decoded into memory of their own: the file tree may go once they are.
engine::Result<Assets> LoadBuiltInAssets() {
  return LoadAssets(BuiltInAssets());
}

}  // namespace pomalune
