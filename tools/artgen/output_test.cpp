// The written files: their PNG kinds, and that a fresh run reproduces the committed ones exactly.
#include "output.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace artgen {
namespace {

namespace fs = std::filesystem;

// Runs writeAll once into a temporary directory shared by the suite, then reads the results back
// from disk. One test decodes the PNG headers of a sample of the files, the other compares each
// listed file with its committed copy. A file that can't be opened reads as an empty string, so it
// shows up as a failed check and not as an exception.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the repository keeps a file that artgen writes: the icons live under data/.
fs::path committedPath(const fs::path& output) {
  fs::path root = ARTGEN_REPO_ROOT;
  // Only the first path component decides: icons/pomalune.ico maps to data/icons/pomalune.ico,
  // while assets/scooter.png stays directly under the root.
  if (*output.begin() == "icons") return root / "data" / output;
  return root / output;
}

class Written : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("artgen_test_" + std::to_string(::getpid()));
    auto written = writeAll(dir_);
    ASSERT_TRUE(written) << written.error();
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static fs::path dir_;
};

fs::path Written::dir_;

struct Kind {
  const char* path;
  uint32_t width, height;
  uint8_t colourType;
};

TEST_F(Written, FilesHaveTheirPngKinds) {
  const Kind kinds[] = {
      {"assets/background.png", 1184, 880, SPNG_COLOR_TYPE_TRUECOLOR},
      {"assets/scooter.png", 498, 1121, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA},
      {"assets/rabbit_f0.png", 116, 110, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA},
      {"assets/rabbit_f1.png", 147, 139, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA},
      {"assets/rabbit_f2.png", 221, 151, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA},
      {"assets/rabbit_f3.png", 186, 158, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA},
      {"icons/hicolor/16x16/apps/pomalune.png", 16, 16, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA},
      {"icons/hicolor/256x256/apps/pomalune.png", 256, 256, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.path);
    std::string bytes = readFile(dir_ / k.path);
    spng_ctx* ctx = spng_ctx_new(0);
    // The context reads from this buffer in place, so bytes has to outlive ctx.
    ASSERT_EQ(spng_set_png_buffer(ctx, bytes.data(), bytes.size()), 0);
    spng_ihdr ihdr{};
    ASSERT_EQ(spng_get_ihdr(ctx, &ihdr), 0);
    spng_ctx_free(ctx);
    EXPECT_EQ(ihdr.width, k.width);
    EXPECT_EQ(ihdr.height, k.height);
    EXPECT_EQ(ihdr.color_type, k.colourType);
    EXPECT_EQ(ihdr.bit_depth, 8);
    EXPECT_EQ(ihdr.interlace_method, 0);
  }
}

TEST_F(Written, ReproducesTheCommittedFilesByteForByte) {
  const auto files = outputFiles();
  // One background, one scooter, four rabbits, six icon sizes, the contact sheet and the Windows
  // icon file make 14; adding an output means raising this number.
  EXPECT_EQ(files.size(), 14u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::string fresh = readFile(dir_ / file);
    // Without this, a file missing on both sides would compare equal as two empty strings.
    ASSERT_FALSE(fresh.empty());
    EXPECT_TRUE(fresh == readFile(committedPath(file))) << "regenerate with artgen";
  }
}

}  // namespace
}  // namespace artgen
