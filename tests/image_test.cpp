// Images from decoded pixels: alpha premultiplied, from bytes or from taken-over storage.
#include "engine/image.h"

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

}  // namespace
