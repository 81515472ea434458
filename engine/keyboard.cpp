#include "engine/keyboard.h"

namespace engine {

void Keyboard::Press(int scancode) {
  if (!Valid(scancode)) return;
  KeyState& k = keys_[scancode];
  if (k.down) return;
  k.down = true;
  k.pressed = true;
}

void Keyboard::Release(int scancode) {
  if (!Valid(scancode)) return;
  keys_[scancode].down = false;
}

void Keyboard::ReleaseAll() {
  for (KeyState& k : keys_) k.down = false;
}

void Keyboard::BeginTick() {
  for (KeyState& k : keys_) {
    k.just = k.pressed;
    if (k.pressed) {
      // A new press starts its count again, even when the key went down and up and down
      // between two ticks.
      k.duration = k.down ? 1 : 0;
    } else {
      k.duration = k.down ? k.duration + 1 : 0;
    }
    k.pressed = false;
  }
}

bool Keyboard::JustPressed(Key key) const {
  const int i = static_cast<int>(key);
  return Valid(i) && keys_[i].just;
}

std::int64_t Keyboard::Duration(Key key) const {
  const int i = static_cast<int>(key);
  return Valid(i) ? keys_[i].duration : 0;
}

}  // namespace engine
