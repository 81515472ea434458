// PNG decoding: every kind of PNG gives its pixels as straight RGBA, and damaged or hostile
// files give an error, never a crash or a partial picture.
#include "engine/pixels/png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/bundle.h"
#include "tests/png_fixture.h"

namespace {

using pomalune::testing::Chunk;
using pomalune::testing::EncodePng;
using pomalune::testing::JoinPng;
using pomalune::testing::PngPicture;
using pomalune::testing::PutU32;
using pomalune::testing::SplitPng;

// Checks the decoder against pictures whose RGBA bytes are known and against damaged files. Each
// kind of picture is encoded, decoded from memory and through a MemoryFS file, and flattened to r,
// g, b, a bytes for comparison. Most fault tests start from one small picture and damage it in one
// of two ways: changing or cutting the raw bytes leaves checksums or lengths wrong, while editing
// chunks between SplitPng and JoinPng renews them, so that the decoder has to find the fault in
// the content itself.
std::vector<std::uint8_t> Bytes(const engine::DecodedPng& png) {
  std::vector<std::uint8_t> out;
  for (const engine::Rgba& p : png.pixels) out.insert(out.end(), {p.r, p.g, p.b, p.a});
  return out;
}

// The picture's values run: width, height, PNG colour type, bit depth, interlaced, packed samples,
// palette, transparency data. So {4, 1, 3, 2, ...} is a 4 x 1 palette picture with 2-bit indices.
struct KindCase {
  const char* name;
  PngPicture picture;
  std::vector<std::uint8_t> rgba;  // the straight RGBA the decoder must give
};

// Printed by its name, not as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<KindCase> KindCases() {
  std::vector<KindCase> cases;
  cases.push_back({"Rgb8",
                   {2, 1, 2, 8, false, {10, 20, 30, 250, 240, 230}, {}, {}},
                   {10, 20, 30, 255, 250, 240, 230, 255}});
  // Several rows of RGB, one pixel wide and three wide, so that no row takes bytes of the next.
  cases.push_back({"Rgb8OneColumn",
                   {1, 3, 2, 8, false, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {}},
                   {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}});
  cases.push_back(
      {"Rgb8Rows",
       {3, 2, 2, 8, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {}, {}},
       {1,  2,  3,  255, 4,  5,  6,  255, 7,  8,  9,  255,
        10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255}});
  {
    // Wide enough for pixels taken four at a time, and some left over.
    KindCase c{"Rgb8Wide", {11, 2, 2, 8, false, {}, {}, {}}, {}};
    // 22 pixels fill two rows of 11, and 11 is two groups of four with three left over. The
    // largest sample is 200 + 21 = 221, so nothing wraps.
    for (std::uint8_t i = 0; i < 22; ++i) {
      const std::uint8_t px[3] = {i, static_cast<std::uint8_t>(100 + i),
                                  static_cast<std::uint8_t>(200 + i)};
      c.picture.samples.insert(c.picture.samples.end(), px, px + 3);
      c.rgba.insert(c.rgba.end(), {px[0], px[1], px[2], 255});
    }
    cases.push_back(std::move(c));
  }
  // The pixel with alpha 0 must keep its 10, 20, 30: colour is neither premultiplied nor cleared.
  cases.push_back({"Rgba8",
                   {2, 1, 6, 8, false, {10, 20, 30, 0, 250, 240, 230, 128}, {}, {}},
                   {10, 20, 30, 0, 250, 240, 230, 128}});
  // Indices 2, 0, 1 pick blue, red and green, so the output order differs from the palette's.
  cases.push_back({"Palette8",
                   {3, 1, 3, 8, false, {2, 0, 1}, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {}},
                   {0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255}});
  // The transparency data has two entries for three colours; index 2 has none and must come out
  // opaque.
  cases.push_back({"PaletteWithTrns",
                   {3, 1, 3, 8, false, {0, 1, 2}, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 128}},
                   {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255}});
  // Four 2-bit indices packed in one byte: 3, 2, 1, 0.
  cases.push_back({"Palette2Bit",
                   {4, 1, 3, 2, false, {0b11100100}, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, {}},
                   {4, 4, 4, 255, 3, 3, 3, 255, 2, 2, 2, 255, 1, 1, 1, 255}});
  cases.push_back({"Grey8",
                   {3, 1, 0, 8, false, {0, 100, 255}, {}, {}},
                   {0, 0, 0, 255, 100, 100, 100, 255, 255, 255, 255, 255}});
  // For grey the transparency data is one 16-bit value, here 0 x 256 + 100. The sample equal to it
  // gets alpha 0 and keeps its colour; the others are opaque.
  cases.push_back({"GreyWithTrns",
                   {3, 1, 0, 8, false, {0, 100, 255}, {}, {0, 100}},
                   {0, 0, 0, 255, 100, 100, 100, 0, 255, 255, 255, 255}});
  // Eight 1-bit samples: 1, 0, 1, 1, 0, 0, 0, 0; one bit scales to the full range.
  cases.push_back({"Grey1Bit",
                   {3, 1, 0, 1, false, {0b10110000}, {}, {}},
                   {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}});
  cases.push_back({"GreyAlpha8",
                   {2, 1, 4, 8, false, {200, 128, 50, 255}, {}, {}},
                   {200, 200, 200, 128, 50, 50, 50, 255}});
  // 16-bit samples keep their high byte.
  cases.push_back({"Rgb16",
                   {1, 1, 2, 16, false, {0xab, 0x12, 0x34, 0xff, 0x00, 0x80}, {}, {}},
                   {0xab, 0x34, 0x00, 255}});
  cases.push_back({"Rgba16",
                   {1, 1, 6, 16, false, {0xab, 0x12, 0x34, 0xff, 0x00, 0x80, 0x80, 0x01}, {}, {}},
                   {0xab, 0x34, 0x00, 0x80}});
  // Three 16-bit values name the transparent colour 4, 5, 6. Only a pixel that matches in all
  // three channels loses its alpha.
  cases.push_back({"RgbWithTrns",
                   {2, 1, 2, 8, false, {1, 2, 3, 4, 5, 6}, {}, {0, 4, 0, 5, 0, 6}},
                   {1, 2, 3, 255, 4, 5, 6, 0}});
  // The key is 0x5678, so the second sample becomes transparent, although its output keeps only
  // the high byte 0x56.
  cases.push_back({"Grey16WithTrns",
                   {2, 1, 0, 16, false, {0x12, 0x34, 0x56, 0x78}, {}, {0x56, 0x78}},
                   {0x12, 0x12, 0x12, 255, 0x56, 0x56, 0x56, 0}});
  cases.push_back({"GreyAlpha16",
                   {1, 1, 4, 16, false, {0x40, 0xff, 0xc0, 0x00}, {}, {}},
                   {0x40, 0x40, 0x40, 0xc0}});
  // Interlaced: a 9 x 9 picture touches every one of the seven passes.
  {
    KindCase c{"Interlaced", {9, 9, 6, 8, true, {}, {}, {}}, {}};
    for (std::uint8_t y = 0; y < 9; ++y) {
      for (std::uint8_t x = 0; x < 9; ++x) {
        // x and y are in the pixel itself, so one put in the wrong place by a pass shows up in the
        // comparison. The largest product is 8 x 9 + 8 = 80, within a byte.
        const std::uint8_t px[4] = {x, y, static_cast<std::uint8_t>(x * 9 + y),
                                    static_cast<std::uint8_t>(255 - x)};
        c.picture.samples.insert(c.picture.samples.end(), px, px + 4);
        c.rgba.insert(c.rgba.end(), px, px + 4);
      }
    }
    cases.push_back(std::move(c));
  }
  return cases;
}

class PngKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(PngKinds, DecodeToStraightRgbaFromMemoryAndFromAFile) {
  const KindCase& c = GetParam();
  const std::vector<std::uint8_t> png = EncodePng(c.picture);
  // The signature (8 bytes) and the whole IHDR chunk (25) make 33, so the header reads below stay
  // in range. A failed EncodePng gives an empty vector and stops here.
  ASSERT_GT(png.size(), 33u);
  // The file is of the kind the case names: IHDR's depth, colour type and interlace method.
  EXPECT_EQ(png[24], c.picture.bitDepth);
  EXPECT_EQ(png[25], c.picture.colorType);
  EXPECT_EQ(png[28], c.picture.interlaced ? 1 : 0);

  auto fromMemory = engine::DecodePng(png);
  ASSERT_TRUE(fromMemory.has_value()) << fromMemory.error().message;
  EXPECT_EQ(fromMemory->w, static_cast<int>(c.picture.w));
  EXPECT_EQ(fromMemory->h, static_cast<int>(c.picture.h));
  EXPECT_EQ(Bytes(*fromMemory), c.rgba);

  engine::MemoryFS fs;
  fs.Add("p.png", png);
  auto f = fs.Open("p.png");
  ASSERT_TRUE(f.has_value());
  auto fromFile = engine::DecodePng(**f);
  ASSERT_TRUE(fromFile.has_value()) << fromFile.error().message;
  EXPECT_EQ(Bytes(*fromFile), c.rgba);
}

// The case name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(AllKinds, PngKinds, ::testing::ValuesIn(KindCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A small valid RGBA picture to damage.
std::vector<std::uint8_t> SmallPng() {
  PngPicture p{16, 16, 6, 8, false, std::vector<std::uint8_t>(16 * 16 * 4), {}, {}};
  // The 1024 samples count up and wrap at 256, so the 64-byte rows repeat after every four.
  for (std::size_t i = 0; i < p.samples.size(); ++i) p.samples[i] = static_cast<std::uint8_t>(i);
  return EncodePng(p);
}

// A missing type fails the test but does not stop it: index 0 is returned, which callers can use
// as long as the list is not empty.
std::size_t ChunkIndex(const std::vector<Chunk>& chunks, const std::string& type) {
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    if (chunks[i].type == type) return i;
  }
  ADD_FAILURE() << "no " << type << " chunk";
  return 0;
}

// The file with its header's size replaced, checksum kept valid.
std::vector<std::uint8_t> WithSize(std::uint32_t w, std::uint32_t h) {
  std::vector<Chunk> chunks = SplitPng(SmallPng());
  // The reference points into the vector, so no chunk may be inserted or removed while it is in
  // use. IHDR data begins with the width at 0 and the height at 4.
  Chunk& ihdr = chunks[ChunkIndex(chunks, "IHDR")];
  PutU32(ihdr.data, 0, w);
  PutU32(ihdr.data, 4, h);
  return JoinPng(chunks);
}

// Fails both from memory and through a file, with a non-empty reason.
void ExpectDecodeError(const std::vector<std::uint8_t>& png) {
  auto fromMemory = engine::DecodePng(png);
  ASSERT_FALSE(fromMemory.has_value());
  EXPECT_FALSE(fromMemory.error().message.empty());
  engine::MemoryFS fs;
  fs.Add("p.png", png);
  auto f = fs.Open("p.png");
  ASSERT_TRUE(f.has_value());
  auto fromFile = engine::DecodePng(**f);
  ASSERT_FALSE(fromFile.has_value());
  // Both ways of reading must give the same reason, not merely fail.
  EXPECT_EQ(fromFile.error().message, fromMemory.error().message);
}

// The control for the tests below: the fixture decodes as encoded and also after a split and join,
// so their failures come from the damage and not from the chunk handling.
TEST(PngFaults, TheUndamagedFixtureDecodes) {
  ASSERT_TRUE(engine::DecodePng(SmallPng()).has_value());
  ASSERT_TRUE(engine::DecodePng(JoinPng(SplitPng(SmallPng()))).has_value());
}

TEST(PngFaults, AHeaderClaimingAHugeSizeIsRefusedBeforeAllocating) {
  // One side too long, then the other, then both, and last 16385, just one above the longest side
  // allowed.
  for (auto [w, h] :
       {std::pair{100000u, 16u}, {16u, 100000u}, {0x7fffffffu, 0x7fffffffu}, {16385u, 1u}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    ExpectDecodeError(WithSize(w, h));
  }
  // Within the side limit but 1 GiB decoded.
  auto big = engine::DecodePng(WithSize(16384, 16384));
  // The exact text shows that the size limit refused the picture, since the 16 x 16 pixel stream
  // behind this header would be too short as well.
  ASSERT_FALSE(big.has_value());
  EXPECT_EQ(big.error().message, "image of 16384 x 16384 pixels exceeds the decoded size limit");
  ExpectDecodeError(WithSize(9000, 9000));
}

TEST(PngFaults, AHeaderLargerThanItsDataFails) {
  // The header asks for 64 x 64 x 4 = 16384 bytes of pixels, but the stream still holds the 1024
  // of a 16 x 16 picture. The size itself is within the limits.
  ExpectDecodeError(WithSize(64, 64));
}

TEST(PngFaults, ATruncatedFileFails) {
  const std::vector<std::uint8_t> png = SmallPng();
  // The cuts fall in an empty file, inside the signature, right after it, inside IHDR, right after
  // IHDR and in the pixel data. Counted from the end, IEND takes 12 bytes: 16 also removes the
  // checksum before it, 13 only that checksum's last byte, 12 exactly IEND, 4 its checksum and 1 a
  // single byte.
  for (std::size_t keep : {std::size_t{0}, std::size_t{4}, std::size_t{8}, std::size_t{20},
                           std::size_t{33}, std::size_t{45}, png.size() / 2, png.size() - 16,
                           png.size() - 13, png.size() - 12, png.size() - 4, png.size() - 1}) {
    SCOPED_TRACE(keep);
    ExpectDecodeError({png.begin(), png.begin() + keep});
  }
}

TEST(PngFaults, AShortPixelStreamWithValidChecksumsFails) {
  std::vector<Chunk> chunks = SplitPng(SmallPng());
  std::vector<std::uint8_t>& idat = chunks[ChunkIndex(chunks, "IDAT")].data;
  // JoinPng writes the halved length and a matching checksum, so only the compressed stream itself
  // tells that data is lacking.
  idat.resize(idat.size() / 2);
  ExpectDecodeError(JoinPng(chunks));
}

TEST(PngFaults, AWrongChecksumFails) {
  const std::vector<std::uint8_t> good = SmallPng();
  // The last byte of the IHDR checksum, one byte inside the IDAT data, the last IDAT
  // checksum and the IEND checksum.
  for (std::size_t at : {std::size_t{32}, std::size_t{45}, good.size() - 13, good.size() - 1}) {
    SCOPED_TRACE(at);
    std::vector<std::uint8_t> png = good;
    // Flipping one bit changes the byte whatever its value, which storing a constant would not
    // ensure.
    png[at] ^= 0x01;
    ExpectDecodeError(png);
  }
  // An ancillary chunk with a wrong checksum fails too.
  std::vector<Chunk> chunks = SplitPng(good);
  // Placed right after IHDR, the chunk starts at byte 33, which the offset below relies on.
  chunks.insert(chunks.begin() + 1, Chunk{"tEXt", {'a', 0, 'b'}});
  std::vector<std::uint8_t> png = JoinPng(chunks);
  // 33 to the chunk, 8 for its length and type, 3 for its data and 3 more to the last checksum
  // byte: offset 47.
  png[33 + 8 + 3 + 3] ^= 0x80;
  ExpectDecodeError(png);
}

TEST(PngFaults, CorruptedPixelDataFails) {
  std::vector<Chunk> chunks = SplitPng(SmallPng());
  std::vector<std::uint8_t>& idat = chunks[ChunkIndex(chunks, "IDAT")].data;
  // The first two bytes are the zlib header and stay intact, so the fault lies in the compressed
  // data after it.
  for (std::size_t i = 2; i < idat.size(); ++i) idat[i] = static_cast<std::uint8_t>(i * 37);
  ExpectDecodeError(JoinPng(chunks));
}

// A file whose reads fail after the first few bytes.
class FailingFile : public engine::File {
 public:
  explicit FailingFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  engine::Result<std::size_t> Read(std::span<std::uint8_t> into) override {
    // The position is tested before reading, so a read that starts below 20 may run past it; the
    // error then comes with the next call.
    if (pos_ >= 20) return engine::Fail("read p.png: device gone");
    // Clipping to what is left keeps pos_ from passing the end, so the subtraction cannot wrap.
    const std::size_t n = std::min(into.size(), bytes_.size() - pos_);
    std::copy_n(bytes_.begin() + pos_, n, into.begin());
    pos_ += n;
    return n;
  }
  void Close() override {}

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

TEST(PngFaults, AReadErrorIsTheReason) {
  FailingFile f(SmallPng());
  auto png = engine::DecodePng(f);
  ASSERT_FALSE(png.has_value());
  // The file's own message must come through unchanged, not replaced by one about a truncated
  // picture.
  EXPECT_EQ(png.error().message, "read p.png: device gone");
}

TEST(PngFaults, BytesAfterTheEndChunkAreIgnored) {
  std::vector<std::uint8_t> png = SmallPng();
  png.insert(png.end(), {1, 2, 3});
  EXPECT_TRUE(engine::DecodePng(png).has_value());
}

TEST(PngFaults, DataThatIsNotPngFails) {
  const std::string text = "GIF89a, or anything else that is not a PNG file";
  ExpectDecodeError({text.begin(), text.end()});
  ExpectDecodeError({});
  // One text longer than the eight-byte signature, one of 5 bytes and one of exactly 8: too few
  // bytes and wrong bytes must give the same reason.
  for (const std::string& other : {text, std::string("short"), std::string("GIF89a\n\n")}) {
    auto png = engine::DecodePng(std::vector<std::uint8_t>(other.begin(), other.end()));
    ASSERT_FALSE(png.has_value());
    EXPECT_EQ(png.error().message, "invalid signature") << other;
  }
}

TEST(PngFaults, AncillaryChunksAreIgnored) {
  std::vector<Chunk> chunks = SplitPng(SmallPng());
  // gAMA 1.0 and an sRGB intent: the pixels stay as stored.
  chunks.insert(chunks.begin() + 1, Chunk{"gAMA", {0, 1, 0x86, 0xa0}});
  // Each insertion goes right after IHDR, so the final order is IHDR, tEXt, sRGB, gAMA and then
  // the pixel data.
  chunks.insert(chunks.begin() + 1, Chunk{"sRGB", {0}});
  chunks.insert(chunks.begin() + 1, Chunk{"tEXt", {'k', 0, 'v'}});
  auto plain = engine::DecodePng(SmallPng());
  auto decorated = engine::DecodePng(JoinPng(chunks));
  ASSERT_TRUE(plain.has_value());
  ASSERT_TRUE(decorated.has_value()) << decorated.error().message;
  EXPECT_EQ(decorated->pixels, plain->pixels);
}

}  // namespace
