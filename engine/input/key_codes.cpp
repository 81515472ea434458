#include "engine/input/key_codes.h"

#include <array>

#include "engine/input/keyboard.h"

namespace engine {

namespace {

struct Named {
  std::string_view code;
  int scancode;
  bool claimed;
};

constexpr int Code(Key k) {
  return static_cast<int>(k);
}

// The keys outside the letters and digits. The page scrolls with the arrows, Space and the
// paging keys, and Space and Enter press whatever has the focus.
constexpr std::array<Named, 20> named{{
    {"Enter", Code(Key::Enter), true},
    {"Escape", Code(Key::Escape), false},
    {"Backspace", 42, false},
    {"Tab", 43, false},
    {"Space", Code(Key::Space), true},
    {"Home", 74, true},
    {"PageUp", 75, true},
    {"End", 77, true},
    {"PageDown", 78, true},
    {"ArrowRight", Code(Key::Right), true},
    {"ArrowLeft", Code(Key::Left), true},
    {"ArrowDown", Code(Key::Down), true},
    {"ArrowUp", Code(Key::Up), true},
    {"NumpadEnter", Code(Key::KeypadEnter), true},
    {"ControlLeft", 224, false},
    {"ShiftLeft", Code(Key::LeftShift), false},
    {"AltLeft", 226, false},
    {"ControlRight", 228, false},
    {"ShiftRight", 229, false},
    {"AltRight", 230, false},
}};

}  // namespace

KeyCode KeyFromCode(std::string_view code) {
  // "KeyA" to "KeyZ" are 4 to 29; "Digit1" to "Digit9" 30 to 38 and "Digit0" 39.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return {Code(Key::A) + (code[3] - 'A'), false};
  }
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return {code[5] == '0' ? 39 : 30 + (code[5] - '1'), false};
  }
  for (const Named& n : named) {
    if (n.code == code) return {n.scancode, n.claimed};
  }
  return {};
}

}  // namespace engine
