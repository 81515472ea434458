// The browser names physical keys by KeyboardEvent.code ("ArrowLeft", "KeyZ"): those names
// as the keyboard's scancodes, the same keys the desktop reads.
#pragma once

#include <string_view>

namespace engine {

struct KeyCode {
  int scancode = -1;     // -1 for a key the game cannot name
  bool claimed = false;  // a key that scrolls or activates something on a page
};

// The scancode of the key named `code`, and whether the page's own use of it must be cancelled
// while the game runs.
KeyCode KeyFromCode(std::string_view code);

}  // namespace engine
