// Images from decoded pixels: alpha premultiplied, from bytes or from taken-over storage.
#include "engine/pixels/image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Rgba;

const std::vector<Rgba> straight = {
    {200, 100, 50, 128}, {255, 255, 255, 0}, {1, 2, 3, 255}, {255, 0, 255, 1}};
const std::vector<Rgba> premultiplied = {
    {100, 50, 25, 128}, {0, 0, 0, 0}, {1, 2, 3, 255}, {1, 0, 1, 1}};

TEST(ImageFromPixels, PremultipliesBytes) {
  std::vector<std::uint8_t> bytes;
  for (Rgba p : straight) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
  const engine::Image img = engine::ImageFromPixels(2, 2, bytes);
  EXPECT_EQ(img.Width(), 2);
  EXPECT_EQ(img.Height(), 2);
  EXPECT_EQ(img.pixels, premultiplied);
}

TEST(ImageFromPixels, PremultipliesTakenOverPixels) {
  const engine::Image img = engine::ImageFromPixels(2, 2, std::vector<Rgba>(straight));
  EXPECT_EQ(img.pixels, premultiplied);
}

TEST(ImageFromPixels, MissingPixelsAreTransparentAndExtraOnesDropped) {
  const engine::Image short_ = engine::ImageFromPixels(3, 2, std::vector<Rgba>(straight));
  ASSERT_EQ(short_.pixels.size(), 6u);
  EXPECT_EQ(short_.At(0, 1), premultiplied[3]);
  EXPECT_EQ(short_.At(1, 1), Rgba{});
  EXPECT_EQ(short_.At(2, 1), Rgba{});
  const engine::Image long_ = engine::ImageFromPixels(1, 2, std::vector<Rgba>(straight));
  EXPECT_EQ(long_.pixels, (std::vector<Rgba>{premultiplied[0], premultiplied[1]}));
}

// Opaque pixels and transparent black ones are passed over in groups: every other group, and
// a tail shorter than a group, is premultiplied pixel by pixel.
TEST(ImageFromPixels, PremultipliesEveryPixelOfRunsAndTheirTail) {
  const Rgba opaque{9, 8, 7, 255}, clear{}, tinted{40, 50, 60, 0}, half{200, 100, 50, 128};
  const std::vector<Rgba> runs = {
      opaque, opaque, opaque, opaque,  // all opaque
      clear,  clear,  clear,  clear,   // all transparent black
      tinted, tinted, clear,  clear,   // transparent, but with colour
      opaque, opaque, opaque, half,    // one pixel partly transparent
      clear,  opaque, half,            // the tail
  };
  std::vector<Rgba> want;
  for (Rgba p : runs) want.push_back(p.a == 0 ? Rgba{} : engine::Premultiply(p));
  ASSERT_EQ(want[15], (Rgba{100, 50, 25, 128}));
  const engine::Image img = engine::ImageFromPixels(19, 1, std::vector<Rgba>(runs));
  EXPECT_EQ(img.pixels, want);
}

}  // namespace
