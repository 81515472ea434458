// The player's words for each kind of stop, by the start of its line: every stop's line starts
// with what the game was doing when it failed.
#include "engine/desktop/stop_words.h"

namespace engine {

namespace {

struct KindOfStop {
  std::string_view start;
  std::string_view words;
};

constexpr KindOfStop kinds[] = {
    {"out of memory",
     "The game ran out of memory.\nClose some other programs, then start the game again."},
    {"open window: ",
     "The game could not open its window.\nUpdate the computer's graphics driver, then start "
     "the game again."},
    {"show frame: ",
     "The game could no longer draw its window.\nStart the game again; if it stops again, "
     "update the computer's graphics driver."},
};

constexpr std::string_view otherStop =
    "Something went wrong and the game had to stop.\nStart the game again; if it stops again, "
    "download it anew, since its files may be damaged.";

}  // namespace

std::string_view StopWords(std::string_view message) {
  for (const KindOfStop& kind : kinds) {
    if (message.starts_with(kind.start)) return kind.words;
  }
  return otherStop;
}

}  // namespace engine
