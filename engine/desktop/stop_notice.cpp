// A fatal error on the Linux desktop is told by its log line alone: standard error goes to the
// terminal, or to the session's journal for a game started from the menu.
#include "engine/loop/run_game.h"

namespace engine {

void ShowStop(std::string_view, std::string_view) {}

}  // namespace engine
