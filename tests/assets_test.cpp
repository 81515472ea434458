// Loading the assets: the shipped bundle, the order of loading, and the error of each failure
// with its cause, told by a file tree that counts what is opened and closed.
#include "lib/assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builtin/builtin.h"
#include "engine/base/bundle.h"
#include "tests/png_fixture.h"
#include "tests/shipped_assets.h"

namespace {

using namespace pomalune;

// A file tree over another that counts, per path, the opens that succeeded and the closes.
class CountingFS : public engine::FileSystem {
 public:
  // Only a reference to the wrapped tree is kept, so that tree has to outlive this one.
  explicit CountingFS(const engine::FileSystem& inner) : inner_(inner) {}

  engine::Result<std::unique_ptr<engine::File>> Open(std::string_view path) const override {
    // Counted before the inner open is tried, so a path that fails shows up here but not in opens.
    // That lets a test tell a failed open from one that was never tried.
    attempts[std::string(path)]++;
    auto f = inner_.Open(path);
    if (!f) return f;
    opens[std::string(path)]++;
    // The file holds a reference to this path's counter. Inserting other paths into a std::map
    // does not move existing entries, so the reference stays good while more files are opened, as
    // long as this tree lives.
    return std::make_unique<CountingFile>(std::move(*f), closes[std::string(path)]);
  }

  int TotalAttempts() const {
    int n = 0;
    for (const auto& [path, count] : attempts) n += count;
    return n;
  }

  // Mutable because Open is const. Looking up an unknown path with [] adds it with a count of 0,
  // which is how the tests read "never happened".
  mutable std::map<std::string, int> attempts, opens, closes;

 private:
  class CountingFile : public engine::File {
   public:
    CountingFile(std::unique_ptr<engine::File> inner, int& closes)
        : inner_(std::move(inner)), closes_(closes) {}
    engine::Result<std::size_t> Read(std::span<std::uint8_t> into) override {
      return inner_->Read(into);
    }
    void Close() override {
      // Repeated closes count too, so an expected count of 1 catches a double close as well as a
      // forgotten one.
      ++closes_;
      inner_->Close();
    }

   private:
    std::unique_ptr<engine::File> inner_;
    int& closes_;
  };

  const engine::FileSystem& inner_;
};

// The tests rely on these positions: the background is at 0, the scooter at 1 and the four frames
// at 2 to 5.
const std::vector<std::string> pictures = {"assets/background.png", "assets/scooter.png",
                                           "assets/rabbit_f0.png",  "assets/rabbit_f1.png",
                                           "assets/rabbit_f2.png",  "assets/rabbit_f3.png"};

// A bundle of small valid pictures under every path, each of its own size.
struct SmallBundle {
  SmallBundle() {
    for (std::uint32_t i = 0; i < pictures.size(); ++i) {
      // The width i + 1 works as a label: the background is 1 pixel wide, the scooter 2 and the
      // frames 3 to 6, so a loaded picture tells which file it came from.
      pomalune::testing::PngPicture p{i + 1, 2, 6, 8, false, {}, {}, {}};
      // Four samples for each of the (i + 1) * 2 pixels, all 200; the scooter, for instance, takes
      // 16.
      p.samples.assign((i + 1) * 2 * 4, 200);
      files.push_back(pomalune::testing::EncodePng(p));
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) fs.Add(pictures[i], files[i]);
  }
  std::vector<std::vector<std::uint8_t>> files;
  engine::MemoryFS fs;
};

TEST(LoadAssets, TheShippedBundleLoadsEveryPictureAtItsSize) {
  REQUIRE_SHIPPED_ASSETS();
  const engine::MemoryFS assetsFS = pomalune::BuiltInAssets();
  auto a = LoadAssets(assetsFS);
  ASSERT_TRUE(a.has_value()) << a.error().message;
  EXPECT_EQ(a->Bg.Width(), 1184);
  EXPECT_EQ(a->Bg.Height(), 880);
  EXPECT_EQ(a->Scooter.Width(), 498);
  EXPECT_EQ(a->Scooter.Height(), 1121);
  const std::array<std::pair<int, int>, 4> frames = {
      std::pair{116, 110}, {147, 139}, {221, 151}, {186, 158}};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(a->Rabbit[i].Width(), frames[i].first) << i;
    EXPECT_EQ(a->Rabbit[i].Height(), frames[i].second) << i;
    EXPECT_EQ(a->Rabbit[i].pixels.size(),
              static_cast<std::size_t>(frames[i].first) * frames[i].second);
    // Each frame is compared with the ones before it, so the six pairs are checked once each. Two
    // slots filled from the same file would fail here.
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(a->Rabbit[i].w == a->Rabbit[j].w && a->Rabbit[i].h == a->Rabbit[j].h &&
                   a->Rabbit[i].pixels == a->Rabbit[j].pixels)
          << "frames " << j << " and " << i << " are the same picture";
    }
  }
}

TEST(LoadAssets, TheShippedBackgroundIsOpaque) {
  REQUIRE_SHIPPED_ASSETS();
  const engine::MemoryFS assetsFS = pomalune::BuiltInAssets();
  auto bg = loadImage(assetsFS, "assets/background.png");
  ASSERT_TRUE(bg.has_value()) << bg.error().message;
  // An ASSERT stops at the first pixel that is not opaque, where an EXPECT could report up to 1184
  // x 880 of them.
  for (const engine::Rgba& p : bg->pixels) ASSERT_EQ(p.a, 255);
}

TEST(LoadAssets, TheHudFaceIsTheBuiltInFontAtSize8) {
  SmallBundle b;
  auto a = LoadAssets(b.fs);
  ASSERT_TRUE(a.has_value()) << a.error().message;
  ASSERT_TRUE(a->HudFont.Valid());
  EXPECT_EQ(a->HudFont.Size(), 8);
  // At size 8 one pixel is 2048 / 8 = 256 font units, so an ascent between 7 and 8 pixels means
  // between 1792 and 2048 units, and a descent above 1.5 pixels means more than 384.
  EXPECT_EQ(a->HudFont.UnitsPerEm(), 2048);
  EXPECT_GT(a->HudFont.Ascent(), 7);
  EXPECT_LT(a->HudFont.Ascent(), 8);
  EXPECT_GT(a->HudFont.Descent(), 1.5);
}

TEST(LoadAssets, TheBuiltInFontIsTheFontFile) {
  std::ifstream in(POMALUNE_TEST_FONT, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  const std::span<const std::uint8_t> font = pomalune::BuiltInFont();
  // A file that cannot be opened reads as no bytes at all; this reports that as its own failure,
  // before the comparison.
  ASSERT_FALSE(file.empty());
  // With both ends given, std::equal compares the lengths as well, so a font that is only the
  // beginning of the file does not pass.
  EXPECT_TRUE(std::equal(font.begin(), font.end(), file.begin(), file.end()));
}

TEST(LoadAssets, OpensEachPictureOnceInOrderAndClosesEachOnce) {
  SmallBundle b;
  CountingFS fs(b.fs);
  auto a = LoadAssets(fs);
  ASSERT_TRUE(a.has_value()) << a.error().message;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(fs.opens[pictures[i]], 1) << pictures[i];
    EXPECT_EQ(fs.closes[pictures[i]], 1) << pictures[i];
  }
  // The total also counts paths outside the list, so six means that nothing but the pictures was
  // asked for.
  EXPECT_EQ(fs.TotalAttempts(), 6);
  // The counts do not show which file went into which field; the widths do.
  EXPECT_EQ(a->Bg.Width(), 1);
  EXPECT_EQ(a->Scooter.Width(), 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a->Rabbit[i].Width(), 3 + i);
}

TEST(LoadAssets, AMissingFrameStopsLoadingWithTheOpenError) {
  SmallBundle b;
  engine::MemoryFS partial;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // Leaving out the third frame puts the failure in the middle of the frames, with files both
    // before and after it to check.
    if (pictures[i] != "assets/rabbit_f2.png") partial.Add(pictures[i], b.files[i]);
  }
  CountingFS fs(partial);
  auto a = LoadAssets(fs);
  ASSERT_FALSE(a.has_value());
  const engine::Error& e = a.error();
  // The path appears twice because the loader puts its own "open <path>: " before the file
  // system's message, which already names the path.
  EXPECT_EQ(e.message, "open assets/rabbit_f2.png: open assets/rabbit_f2.png: file does not exist");
  EXPECT_TRUE(e.message.ends_with("file does not exist"));
  ASSERT_NE(e.cause, nullptr);
  EXPECT_EQ(e.cause->message, "open assets/rabbit_f2.png: file does not exist");
  EXPECT_EQ(fs.opens["assets/rabbit_f0.png"], 1);
  EXPECT_EQ(fs.opens["assets/rabbit_f1.png"], 1);
  EXPECT_EQ(fs.closes["assets/rabbit_f0.png"], 1);
  EXPECT_EQ(fs.closes["assets/rabbit_f1.png"], 1);
  EXPECT_EQ(fs.attempts["assets/rabbit_f2.png"], 1);
  // The last frame was not even tried, so loading ends at the first failure.
  EXPECT_EQ(fs.attempts["assets/rabbit_f3.png"], 0);
}

TEST(LoadAssets, AScooterThatIsNotPngStopsLoadingWithTheDecodeError) {
  SmallBundle b;
  const std::string text = "not a picture";
  const std::vector<std::uint8_t> notPng(text.begin(), text.end());
  // This path already holds a valid picture; the test needs the second Add to take its place.
  b.fs.Add("assets/scooter.png", notPng);
  CountingFS fs(b.fs);
  auto a = LoadAssets(fs);
  ASSERT_FALSE(a.has_value());
  const engine::Error& e = a.error();
  EXPECT_TRUE(e.message.starts_with("decode assets/scooter.png: ")) << e.message;
  ASSERT_NE(e.cause, nullptr);
  EXPECT_FALSE(e.cause->message.empty());
  // The decoder's wording is left open; what is fixed is that it follows the prefix unchanged.
  EXPECT_EQ(e.message, "decode assets/scooter.png: " + e.cause->message);
  EXPECT_EQ(fs.opens["assets/scooter.png"], 1);
  // The file was opened before its contents proved bad, so it still has to be closed, exactly
  // once.
  EXPECT_EQ(fs.closes["assets/scooter.png"], 1);
  EXPECT_EQ(fs.closes["assets/background.png"], 1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fs.attempts["assets/rabbit_f" + std::to_string(i) + ".png"], 0) << i;
  }
}

TEST(LoadAssets, DamagedFontDataFailsBeforeAnyFileIsOpened) {
  SmallBundle b;
  const std::span<const std::uint8_t> real = pomalune::BuiltInFont();
  std::vector<std::uint8_t> junk(real.begin(), real.begin() + 64);
  for (std::size_t i = 0; i < 4; ++i) junk[i] = 0xee;  // no longer a font's signature
  // Two kinds of bad data: a short piece with a broken signature, and no data at all.
  for (const std::vector<std::uint8_t>& font : {junk, std::vector<std::uint8_t>{}}) {
    CountingFS fs(b.fs);
    auto a = LoadAssets(fs, font);
    ASSERT_FALSE(a.has_value());
    const engine::Error& e = a.error();
    EXPECT_TRUE(e.message.starts_with("load font: ")) << e.message;
    ASSERT_NE(e.cause, nullptr);
    EXPECT_EQ(e.message, "load font: " + e.cause->message);
    // The font is dealt with before the pictures, so a bad one leaves the file tree untouched.
    EXPECT_EQ(fs.TotalAttempts(), 0);
  }
}

// The offset and length of the table `tag` in TrueType data, from its table directory.
std::pair<std::size_t, std::size_t> fontTable(const std::vector<std::uint8_t>& font,
                                              std::string_view tag) {
  // Reads four bytes, highest first: 00 00 01 2C gives 300. The top byte is widened before the
  // shift, since 0x80 or more shifted by 24 in an int would turn negative and spoil the offset.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::size_t>(font[at]) << 24 | font[at + 1] << 16 | font[at + 2] << 8 |
           font[at + 3];
  };
  const std::size_t tables = static_cast<std::size_t>(font[4] << 8 | font[5]);
  for (std::size_t i = 0; i < tables; ++i) {
    // The directory starts after a 12-byte header and has 16 bytes per table: tag, checksum,
    // offset and length, four bytes each. The offset is therefore at 8 and the length at 12.
    const std::size_t entry = 12 + 16 * i;
    if (std::string_view(reinterpret_cast<const char*>(&font[entry]), 4) == tag) {
      return {u32(entry + 8), u32(entry + 12)};
    }
  }
  // A fatal assertion needs a function returning void, so this records the failure and returns an
  // empty range.
  ADD_FAILURE() << "no table " << tag;
  return {0, 0};
}

// Fonts that parse but cannot draw the game's texts: the load fails as for a font that does not
// parse, before any picture is opened.
TEST(LoadAssets, AFontThatParsesButCannotDrawFailsBeforeAnyFileIsOpened) {
  const std::span<const std::uint8_t> builtIn = pomalune::BuiltInFont();
  const std::vector<std::uint8_t> real(builtIn.begin(), builtIn.end());
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"the first half of the file", [](auto& f) { f.resize(f.size() / 2); }},
      {"glyf scrambled",
       [](auto& f) {
         const auto [at, n] = fontTable(f, "glyf");
         // The fixed seed gives the same noise, and so the same damaged font, on every run.
         std::mt19937 noise(0x6c79);
         for (std::size_t i = at; i < at + n; ++i) f[i] = static_cast<std::uint8_t>(noise());
       }},
      {"loca filled with 0xFF",
       [](auto& f) {
         const auto [at, n] = fontTable(f, "loca");
         // Only the contents change; the table keeps its place and length, so the directory still
         // describes it correctly.
         std::fill_n(f.begin() + static_cast<std::ptrdiff_t>(at), n, 0xff);
       }},
      // The head table's bounds, shrunk to a point: every glyph reaches outside them.
      {"bounds of nothing",
       [](auto& f) {
         const auto [at, n] = fontTable(f, "head");
         // The bounds are four 16-bit numbers, xMin, yMin, xMax and yMax, starting 36 bytes into
         // the table, hence 8 bytes.
         std::fill_n(f.begin() + static_cast<std::ptrdiff_t>(at) + 36, 8, 0);
       }},
  };
  SmallBundle b;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case damages a fresh copy, so the damage does not add up from one case to the next.
    std::vector<std::uint8_t> font = real;
    c.damage(font);
    // Guards the premise: if parsing already failed, the case would only repeat the test of
    // damaged font data above.
    ASSERT_TRUE(engine::ParseFont(font).has_value()) << "the damaged font still parses";
    CountingFS fs(b.fs);
    auto a = LoadAssets(fs, font);
    ASSERT_FALSE(a.has_value());
    const engine::Error& e = a.error();
    ASSERT_NE(e.cause, nullptr);
    EXPECT_EQ(e.message, "load font: " + e.cause->message);
    EXPECT_FALSE(e.cause->message.empty());
    EXPECT_EQ(fs.TotalAttempts(), 0);
  }
}

TEST(LoadImage, DecodeErrorsNameThePathAndCloseTheFileOnce) {
  SmallBundle b;
  std::vector<std::uint8_t> truncated = b.files[0];
  // Half the file still begins with a valid PNG signature, so decoding gets further than with the
  // plain text used for the scooter.
  truncated.resize(truncated.size() / 2);
  b.fs.Add("assets/cut.png", truncated);
  CountingFS fs(b.fs);
  auto img = loadImage(fs, "assets/cut.png");
  ASSERT_FALSE(img.has_value());
  EXPECT_TRUE(img.error().message.starts_with("decode assets/cut.png: ")) << img.error().message;
  EXPECT_EQ(fs.closes["assets/cut.png"], 1);
}

TEST(LoadImage, AMissingPathClosesNothing) {
  SmallBundle b;
  CountingFS fs(b.fs);
  auto img = loadImage(fs, "assets/none.png");
  ASSERT_FALSE(img.has_value());
  EXPECT_EQ(img.error().message, "open assets/none.png: open assets/none.png: file does not exist");
  // An entry in closes is made only once an open has succeeded, so no entry and a count of 0 both
  // mean there was no file to close.
  EXPECT_TRUE(fs.closes.empty() || fs.closes["assets/none.png"] == 0);
}

TEST(LoadImage, PremultipliesAlpha) {
  pomalune::testing::PngPicture p{
      3, 1, 6, 8, false, {200, 100, 50, 128, 255, 255, 255, 0, 1, 2, 3, 255}, {}, {}};
  const std::vector<std::uint8_t> png = pomalune::testing::EncodePng(p);
  engine::MemoryFS fs;
  fs.Add("assets/p.png", png);
  auto img = loadImage(fs, "assets/p.png");
  ASSERT_TRUE(img.has_value()) << img.error().message;
  // Each colour is scaled by alpha / 255: 200 * 128 / 255 is about 100.4, giving 100, and likewise
  // 100 gives 50 and 50 gives 25. Alpha itself stays. At alpha 0 even white becomes 0, and at 255
  // the colours are unchanged.
  EXPECT_EQ(img->At(0, 0), (engine::Rgba{100, 50, 25, 128}));
  EXPECT_EQ(img->At(1, 0), (engine::Rgba{0, 0, 0, 0}));
  EXPECT_EQ(img->At(2, 0), (engine::Rgba{1, 2, 3, 255}));
}

}  // namespace
