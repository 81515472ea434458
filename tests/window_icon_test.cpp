// The window's icon: the program carries the 64-pixel desktop icon, and an icon that does not
// decode stops the game before any window opens.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "builtin/builtin.h"
#include "engine/loop/run_game.h"
#include "engine/pixels/png.h"

namespace {

TEST(WindowIcon, TheBuiltInIconIsA64PixelPicture) {
  auto icon = engine::DecodePng(pomalune::BuiltInIcon());
  ASSERT_TRUE(icon) << icon.error().message;
  EXPECT_EQ(icon->w, 64);
  EXPECT_EQ(icon->h, 64);
}

TEST(WindowIcon, AnIconThatDoesNotDecodeStopsTheGameBeforeItsWindow) {
  // The second case keeps the first half of these real bytes, so it still begins like a PNG and
  // fails only because data is missing.
  const std::span<const std::uint8_t> real = pomalune::BuiltInIcon();
  const std::vector<std::uint8_t> notPng = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
  const struct {
    const char* name;
    // A view, not a copy: notPng and the icon's bytes have to outlive the loop.
    std::span<const std::uint8_t> bytes;
  } cases[] = {
      {"not a PNG", notPng},
      {"cut short", real.first(real.size() / 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All three callbacks set this one flag, so even a lone layout call shows that the run got
    // past the icon.
    bool called = false;
    const engine::GameCallbacks game{
        .update = [&](const engine::Keyboard&) -> engine::Status {
          called = true;
          return {};
        },
        .draw = [&](engine::Image&) { called = true; },
        .layout =
            [&](int, int) {
              called = true;
              return engine::Size{1200, 896};
            },
    };
    engine::WindowSettings settings;
    settings.title = "Pomalune";
    settings.iconPng = c.bytes;
    const engine::Status ran = engine::RunGame(game, settings);
    // Must stop the test here, since the checks below read an error that exists only on failure.
    ASSERT_FALSE(ran);
    // Searching back from position 0 can match only at the start, so this tests the prefix and
    // leaves the decoder's wording free.
    EXPECT_EQ(ran.error().message.rfind("decode window icon: ", 0), 0u) << ran.error().message;
    EXPECT_NE(ran.error().cause, nullptr);
    EXPECT_FALSE(called);
  }
}

}  // namespace
