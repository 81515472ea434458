// A stop's words for the player follow from what its line says failed, whatever follows that,
// and always say what went wrong and then what to try.
#include "engine/desktop/stop_words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(StopWords, FollowWhatFailed) {
  struct Case {
    std::string_view line, wentWrong;
  };
  const Case cases[] = {
      {"open window: initialise video: no-such-driver not available",
       "The game could not open its window."},
      {"open window: SDL_RENDER_DRIVER is \"nonsense\"", "The game could not open its window."},
      {"show frame: the display refused a request", "The game could no longer draw its window."},
      {"out of memory making an image of 9000 x 9000 pixels for the game",
       "The game ran out of memory."},
      {"out of memory", "The game ran out of memory."},
      // Named later in the line, a kind is not what failed.
      {"load font: open window: no", "Something went wrong and the game had to stop."},
      {"decode window icon: bad CRC", "Something went wrong and the game had to stop."},
      {"", "Something went wrong and the game had to stop."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    const std::string_view words = engine::StopWords(c.line);
    const auto lineBreak = words.find('\n');
    ASSERT_NE(lineBreak, std::string_view::npos) << words;
    EXPECT_EQ(words.substr(0, lineBreak), c.wentWrong);
    const std::string_view toTry = words.substr(lineBreak + 1);
    EXPECT_EQ(toTry.find('\n'), std::string_view::npos) << "one line of what to try: " << toTry;
    EXPECT_NE(toTry.find("the game again"), std::string_view::npos)
        << "says to start the game again: " << toTry;
  }
}

}  // namespace
