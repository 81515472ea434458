// Feeds arbitrary bytes to the picture loader as the bundle's scooter: it must either give a
// whole image or a "decode" error, and never crash, hang or exhaust memory.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/base/bundle.h"
#include "lib/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::MemoryFS fs;
  fs.Add("assets/scooter.png", std::span(data, size));
  auto img = pomalune::loadImage(fs, "assets/scooter.png");
  if (img) {
    const auto& i = *img;
    if (i.Width() <= 0 || i.Height() <= 0 ||
        i.pixels.size() != static_cast<std::size_t>(i.Width()) * i.Height()) {
      std::abort();
    }
  } else if (img.error().message.rfind("decode assets/scooter.png: ", 0) != 0) {
    std::abort();
  }
  return 0;
}
