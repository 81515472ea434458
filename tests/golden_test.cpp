// Golden pictures: the LCD of fixed scripted states, drawn with the real assets, compared
// pixel for pixel with the pictures committed under tests/golden/. After an intended change,
// scripts/golden draws them anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "builtin/builtin.h"
#include "engine/base/bundle.h"
#include "lib/assets.h"
#include "tests/shipped_assets.h"
#include "tools/screenshot/png_file.h"
#include "tools/screenshot/scripted.h"

namespace {

using namespace pomalune;

// One picture: state builds the finished game from the loaded assets, so the test itself only
// draws it. The name serves as both the file's name and the test's, which GoogleTest limits to
// letters, digits and underscores.
struct Golden {
  const char* name;
  std::function<Game(const Assets&)> state;
};

// Printed by its name, not as raw bytes.
void PrintTo(const Golden& c, std::ostream* os) {
  *os << c.name;
}

class Goldens : public ::testing::TestWithParam<Golden> {};

TEST_P(Goldens, MatchTheCommittedPicture) {
  REQUIRE_SHIPPED_ASSETS();
  const engine::MemoryFS bundle = pomalune::BuiltInAssets();
  const auto assets = LoadAssets(bundle);
  ASSERT_TRUE(assets.has_value()) << assets.error().message;
  Game g = GetParam().state(*assets);
  // Draw needs a screen to draw on, but what is written out and compared is g.lcd, read after the
  // call.
  engine::Image screen = engine::NewImage(1200, 896);
  g.Draw(screen);

  const std::string path = std::string(POMALUNE_GOLDEN_DIR) + "/" + GetParam().name + ".png";
  // Here the picture is overwritten and the test reported as skipped, because nothing was
  // compared. Only the variable's presence counts, not its value.
  if (std::getenv("POMALUNE_UPDATE_GOLDEN") != nullptr) {
    ASSERT_TRUE(tools::WritePng(path, g.lcd).has_value());
    GTEST_SKIP() << "wrote " << path;
  }
  const auto want = tools::ReadPng(path);
  ASSERT_TRUE(want.has_value()) << want.error().message << " (scripts/golden draws it)";
  // The loop below indexes the committed pixels by the LCD's count, so a picture of another size
  // has to stop the test here.
  ASSERT_EQ(want->w, g.lcd.w);
  ASSERT_EQ(want->h, g.lcd.h);
  std::size_t differ = 0;
  for (std::size_t i = 0; i < g.lcd.pixels.size(); ++i)
    differ += want->pixels[i] != g.lcd.pixels[i];
  if (differ != 0) {
    // TempDir ends in a path separator, so the name can follow directly. A failed write is
    // ignored, since the mismatch is reported either way.
    const std::string got = ::testing::TempDir() + GetParam().name + "_got.png";
    (void)tools::WritePng(got, g.lcd);
    ADD_FAILURE() << differ << " pixels differ from " << path << "; this frame is in " << got
                  << " (scripts/golden redraws the goldens after an intended change)";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Goldens,
    ::testing::Values(Golden{"title", [](const Assets& a) { return tools::TitleAt(a, 10); }},
                      Golden{"title_attract",
                             [](const Assets& a) { return tools::TitleAt(a, 100); }},
                      Golden{"play", [](const Assets& a) { return tools::PlayAfter(a, 7, 298); }},
                      Golden{"over", [](const Assets& a) { return tools::OverAfter(a, 7, 1500); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
