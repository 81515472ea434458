// The browser's key names as the desktop's scancodes, and which keys the page must not act on.
#include "engine/input/key_codes.h"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/input/keyboard.h"

namespace {

using engine::Key;

struct Case {
  std::string_view code;
  int scancode;
  bool claimed;
};

constexpr int Code(Key k) {
  return static_cast<int>(k);
}

TEST(KeyCodes, NameTheDesktopsPhysicalKeys) {
  for (const Case& c : {
           // The game's keys; the page would scroll with the arrows and Space.
           Case{"ArrowLeft", Code(Key::Left), true},
           Case{"ArrowRight", Code(Key::Right), true},
           Case{"ArrowUp", Code(Key::Up), true},
           Case{"ArrowDown", Code(Key::Down), true},
           Case{"Space", Code(Key::Space), true},
           Case{"Enter", Code(Key::Enter), true},
           Case{"NumpadEnter", Code(Key::KeypadEnter), true},
           Case{"KeyZ", Code(Key::Z), false},
           // The ends of the letter and digit ranges.
           Case{"KeyA", Code(Key::A), false},
           Case{"KeyX", Code(Key::X), false},
           Case{"Digit1", 30, false},
           Case{"Digit9", 38, false},
           Case{"Digit0", 39, false},
           Case{"PageDown", 78, true},
           Case{"Escape", Code(Key::Escape), false},
           Case{"ShiftLeft", Code(Key::LeftShift), false},
           // Names the game has no key for, and near misses of real names.
           Case{"F5", -1, false},
           Case{"", -1, false},
           Case{"Key", -1, false},
           Case{"Keyz", -1, false},
           Case{"KeyZZ", -1, false},
           Case{"Digit", -1, false},
           Case{"arrowleft", -1, false},
       }) {
    SCOPED_TRACE(c.code);
    const engine::KeyCode k = engine::KeyFromCode(c.code);
    EXPECT_EQ(k.scancode, c.scancode);
    EXPECT_EQ(k.claimed, c.claimed);
  }
}

}  // namespace
