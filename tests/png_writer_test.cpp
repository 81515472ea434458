// The tools' PNG writer: what it refuses, and where writing a file fails. Every kind of picture it
// encodes is read back by the decoder's own tests (png_test.cpp).
#include "tools/png_writer/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/pixels/png.h"

namespace {

using pomalune::png::Picture;

Picture Rgba(std::uint32_t w, std::uint32_t h) {
  Picture p;
  p.w = w, p.h = h;
  p.samples.assign(std::size_t{w} * h * 4, 0x80);
  return p;
}

TEST(PngWriter, RefusesPicturesThatNoPngCanHold) {
  struct Case {
    const char* what;
    Picture picture;
    const char* message;
  };
  Picture badDepth = Rgba(2, 2);
  badDepth.bitDepth = 3;
  Picture empty = Rgba(0, 4);
  Picture short_ = Rgba(4, 4);
  short_.samples.resize(10);
  const Case cases[] = {
      {"bit depth 3", badDepth, "encode png: header: "},
      {"no columns", empty, "encode png: header: "},
      {"too few samples", short_, "encode png: image: "},
  };
  for (const Case& c : cases) {
    const auto png = pomalune::png::Encode(c.picture);
    ASSERT_FALSE(png.has_value()) << c.what;
    EXPECT_TRUE(png.error().starts_with(c.message)) << c.what << ": " << png.error();
  }
}

TEST(PngWriter, WritesTheFileAndTheDirectoriesItNeedsAndNamesThePathWhenItCannot) {
  const std::filesystem::path dir = ::testing::TempDir() + "png_writer_test";
  std::filesystem::remove_all(dir);
  const std::filesystem::path path = dir / "a" / "b.png";
  ASSERT_TRUE(pomalune::png::Write(path, Rgba(3, 2)).has_value());
  std::vector<std::uint8_t> bytes;
  {
    // Closed before the directory is removed below: Windows refuses to remove an open file.
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto back = engine::DecodePng(bytes);
  ASSERT_TRUE(back.has_value()) << back.error().message;
  EXPECT_EQ(back->w, 3);
  EXPECT_EQ(back->h, 2);
  EXPECT_EQ(back->pixels[5], (engine::Rgba{0x80, 0x80, 0x80, 0x80}));

  // A directory where the file should go.
  const auto blocked = pomalune::png::Write(dir / "a", Rgba(1, 1));
  ASSERT_FALSE(blocked.has_value());
  EXPECT_EQ(blocked.error(), "write " + (dir / "a").string() + ": cannot write the file");
  std::filesystem::remove_all(dir);
}

}  // namespace
