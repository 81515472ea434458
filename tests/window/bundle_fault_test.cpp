// The game built with a broken asset bundle or a damaged font (broken_bundle_builds.sh): it
// stops with one log line naming the broken picture or the font and status 1, before it opens
// any window or even looks for a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window/game_session.h"

namespace {

using namespace xtest;

struct Case {
  const char* name;     // the build's directory under POMALUNE_BROKEN_BUNDLES
  const char* message;  // the log line's message, or its start
  bool whole;           // whether `message` is the whole message
};
constexpr Case Broken[] = {
    {"missing-picture", "open assets/rabbit_f2.png: open assets/rabbit_f2.png: file does not exist",
     true},
    {"not-png", "decode assets/scooter.png: ", false},
    {"damaged-font", "load font: ", false},
};

std::string binary(const Case& c) {
  return std::string(POMALUNE_BROKEN_BUNDLES) + "/" + c.name + "/pomalune";
}

void expectTheAssetsLine(const Output& o, const Case& c) {
  EXPECT_EQ(o.status, 1) << "a signal counts as 128 and more";
  EXPECT_EQ(o.out, "");
  std::string message;
  ASSERT_TRUE(OneStampedLine(o.err, &message));
  if (c.whole) {
    EXPECT_EQ(message, c.message);
  } else {
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    EXPECT_GT(message.size(), std::string(c.message).size()) << "the decoder's reason is missing";
  }
}

TEST(BrokenBundle, WithoutADisplayTheLineIsTheAssetsOne) {
  for (const Case& c : Broken) {
    SCOPED_TRACE(c.name);
    for (const char* display : {"", ":9999"}) {
      SCOPED_TRACE(display);
      // With no display stack loaded, the sanitizers' leak check can judge the way out too.
      std::vector<std::string> env = {"WAYLAND_DISPLAY", "ASAN_OPTIONS=abort_on_error=1"};
      env.push_back(*display ? std::string("DISPLAY=") + display : std::string("DISPLAY"));
      expectTheAssetsLine(xtest::Run({binary(c)}, env, 20), c);
    }
  }
}

TEST(BrokenBundle, OnADesktopNoWindowIsEverMade) {
  Xvfb x;
  ASSERT_TRUE(x.Ok());
  Child watch({POMALUNE_X11_HELPER, "watch", "root"}, {x.EnvDisplay()});
  for (int tries = 0; tries < 200 && watch.Stdout().empty(); ++tries) Pause(0.05);
  ASSERT_EQ(watch.Stdout(), "watching\n");
  for (const Case& c : Broken) {
    SCOPED_TRACE(c.name);
    expectTheAssetsLine(x.Run({binary(c)}, 20), c);
  }
  Pause(0.5);
  EXPECT_EQ(watch.Stdout(), "watching\n");
  // The watch does see a window made: the shipped game's.
  Child game({POMALUNE_BINARY}, {x.EnvDisplay()});
  EXPECT_NE(x.FindWindow("Pomalune"), "");
  EXPECT_NE(watch.Stdout().find("created "), std::string::npos) << watch.Stdout();
}

}  // namespace
