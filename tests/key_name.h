// The keys' names, so that tests parameterised by a key are named and printed by it.
#pragma once

#include <ostream>

#include "engine/input/keyboard.h"

namespace engine {

inline const char* KeyName(Key k) {
  switch (k) {
    case Key::A:
      return "A";
    case Key::X:
      return "X";
    case Key::Z:
      return "Z";
    case Key::Enter:
      return "Enter";
    case Key::Escape:
      return "Escape";
    case Key::Space:
      return "Space";
    case Key::Right:
      return "Right";
    case Key::Left:
      return "Left";
    case Key::Down:
      return "Down";
    case Key::Up:
      return "Up";
    case Key::KeypadEnter:
      return "KeypadEnter";
    case Key::LeftShift:
      return "LeftShift";
  }
  return "Unnamed";
}

// Found by GoogleTest through the key's namespace.
inline void PrintTo(Key k, std::ostream* os) {
  *os << KeyName(k);
}

}  // namespace engine
