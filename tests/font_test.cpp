// Faces from font data: metrics and advances at size 8, and text measurement.
#include "engine/text/font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// A file that cannot be opened gives an empty vector rather than an error; the parse in SetUp then
// reports it.
std::vector<std::uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class HudFace : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test's body from running, so no test measures with an empty
  // face. The parsed source is local and gone when the body runs, so the face must hold what it
  // needs by itself.
  void SetUp() override {
    auto src = engine::ParseFont(ReadFile(POMALUNE_TEST_FONT));
    ASSERT_TRUE(src.has_value()) << src.error().message;
    face = engine::Face(*src, 8);
  }
  engine::Face face;
};

TEST_F(HudFace, HasTheMetricsTheLayoutUses) {
  EXPECT_EQ(face.UnitsPerEm(), 2048);
  // The cast cuts off the fraction, so an ascent from 7 up to just under 8 passes.
  EXPECT_EQ(static_cast<int>(face.Ascent()), 7);  // the baseline, whole pixels below the top
  EXPECT_GT(face.Descent(), 1.5);
}

TEST_F(HudFace, AdvancesAreRoundedToA64thOfAPixel) {
  struct Case {
    char32_t c;
    double px;
  };
  // Multiples of 1/64 are exact in a double, which allows comparing with EXPECT_EQ: the space is
  // 142 / 64 = 2.21875.
  for (const Case c : {Case{U' ', 2.21875},
                       {U'0', 4.453125},
                       {U'9', 4.453125},
                       {U'=', 4.671875},
                       {U'A', 5.78125},
                       {U'S', 5.34375},
                       {U'O', 6.21875},
                       {U'M', 6.671875},
                       {U'T', 4.890625},
                       {U'W', 7.546875}}) {
    EXPECT_EQ(face.Advance(c.c), c.px) << static_cast<char>(c.c);
  }
}

TEST_F(HudFace, MeasuresTheLongestLine) {
  EXPECT_EQ(engine::Measure("SCORE", face, 0).width, 28.46875);
  EXPECT_EQ(engine::Measure("000", face, 0).width, 13.359375);
  EXPECT_EQ(engine::Measure("", face, 0).width, 0);
  // The width is that of the wider line, and the line distance of 3 counts once, for the step from
  // the first line to the second.
  const engine::TextSize two = engine::Measure("X\nSCORE", face, 3);
  EXPECT_EQ(two.width, 28.46875);
  EXPECT_DOUBLE_EQ(two.height, 3 + face.Ascent() + face.Descent());
}

TEST(ParseFont, RejectsDataThatIsNotAFont) {
  for (std::vector<std::uint8_t> bytes : {std::vector<std::uint8_t>{}, {1, 2, 3, 4, 5, 6, 7, 8}}) {
    auto src = engine::ParseFont(bytes);
    ASSERT_FALSE(src.has_value());
    EXPECT_FALSE(src.error().message.empty());
  }
}

// The loop ends only because NextCodepoint takes the view by reference and drops the bytes it has
// read. C3 A9 gives 0xE9; the stray FF and the C3 cut off by the end each give one 0xFFFD.
TEST(NextCodepoint, DecodesUtf8AndReplacesMalformedBytes) {
  std::string_view s = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x87\xFF\xC3";
  std::vector<char32_t> got;
  while (!s.empty()) got.push_back(engine::NextCodepoint(s));
  EXPECT_EQ(got, (std::vector<char32_t>{U'A', 0xE9, 0x20AC, 0x1F407, 0xFFFD, 0xFFFD}));
}

}  // namespace
