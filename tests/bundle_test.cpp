// File trees opened by path: the in-memory tree and the bundle compiled into the program.
#include "engine/base/bundle.h"
#include "builtin/builtin.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/shipped_assets.h"

namespace {

// Reads until a Read gives 0 bytes, which marks the end, so step must be positive. A failed Read
// is recorded as a test failure and ends the loop with what was read so far.
std::vector<std::uint8_t> ReadAll(engine::File& f, std::size_t step) {
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> buf(step);
  for (;;) {
    auto n = f.Read(buf);
    EXPECT_TRUE(n.has_value());
    if (!n || *n == 0) return out;
    // Only the first *n bytes are new; after a short read the rest of buf still holds older ones.
    out.insert(out.end(), buf.begin(), buf.begin() + *n);
  }
}

TEST(MemoryFS, ReadsAFileFromStartToEndInAnyStep) {
  const std::array<std::uint8_t, 5> bytes = {1, 2, 3, 4, 5};
  engine::MemoryFS fs;
  fs.Add("assets/a.bin", bytes);
  // For five bytes these steps cover single bytes, a short last read (2, 2, 1), an exact fit and a
  // buffer larger than the file.
  for (std::size_t step : {1, 2, 5, 64}) {
    auto f = fs.Open("assets/a.bin");
    ASSERT_TRUE(f.has_value()) << f.error().message;
    EXPECT_EQ(ReadAll(**f, step), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    (*f)->Close();
  }
}

TEST(MemoryFS, AMissingPathSaysSoWithThePath) {
  const std::array<std::uint8_t, 1> bytes = {7};
  engine::MemoryFS fs;
  fs.Add("assets/a.bin", bytes);
  // Paths must match exactly: other letter case, a bare folder or file name, and extra slashes all
  // miss.
  for (const char* path :
       {"assets/b.bin", "assets/A.bin", "assets", "a.bin", "/assets/a.bin", "assets//a.bin", ""}) {
    auto f = fs.Open(path);
    ASSERT_FALSE(f.has_value()) << path;
    EXPECT_EQ(f.error().message, "open " + std::string(path) + ": file does not exist");
    // This error is where the failure begins, so it wraps no other.
    EXPECT_EQ(f.error().cause, nullptr);
  }
}

TEST(MemoryFS, AClosedFileCannotBeRead) {
  const std::array<std::uint8_t, 3> bytes = {1, 2, 3};
  engine::MemoryFS fs;
  fs.Add("x", bytes);
  auto f = fs.Open("x");
  ASSERT_TRUE(f.has_value());
  (*f)->Close();
  std::array<std::uint8_t, 3> buf{};
  auto n = (*f)->Read(buf);
  ASSERT_FALSE(n.has_value());
  EXPECT_EQ(n.error().message, "read x: file already closed");
  (*f)->Close();  // a second close does nothing
}

TEST(BuiltInAssets, HoldsTheSixPicturesAsPngFiles) {
  REQUIRE_SHIPPED_ASSETS();
  const engine::MemoryFS fs = pomalune::BuiltInAssets();
  for (const char* path :
       {"assets/background.png", "assets/scooter.png", "assets/rabbit_f0.png",
        "assets/rabbit_f1.png", "assets/rabbit_f2.png", "assets/rabbit_f3.png"}) {
    auto f = fs.Open(path);
    ASSERT_TRUE(f.has_value()) << f.error().message;
    const std::vector<std::uint8_t> bytes = ReadAll(**f, 4096);
    (*f)->Close();
    ASSERT_GT(bytes.size(), 8u) << path;
    // A PNG file's first byte is not a letter, so the name is read from bytes 1 to 3; the size
    // check above keeps that range inside the data.
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG") << path;
  }
  EXPECT_FALSE(fs.Open("assets/rabbit_f4.png").has_value());
}

}  // namespace
