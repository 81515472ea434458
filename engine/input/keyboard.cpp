/*
 * Events set or clear a bit per holder and latch new presses; BeginTick turns that into the values
 * JustPressed and Duration return until the next tick.
 */
#include "engine/input/keyboard.h"

namespace engine {

void Keyboard::Press(int scancode, Holder by) {
  if (!Valid(scancode) || !ValidHolder(by)) return;
  KeyState& k = keys_[scancode];
  // This must come before the holder's bit is set: with heldBy at 1, holder 1 makes it 3 and adds
  // no press.
  if (k.heldBy == 0) k.pressed = true;
  k.heldBy |= std::uint32_t{1} << by;
}

void Keyboard::Release(int scancode, Holder by) {
  if (!Valid(scancode) || !ValidHolder(by)) return;
  // The press latch survives, so a tap between ticks still gives JustPressed, with duration 0.
  keys_[scancode].heldBy &= ~(std::uint32_t{1} << by);
}

void Keyboard::ReleaseHeldBy(Holder by) {
  if (!ValidHolder(by)) return;
  for (KeyState& k : keys_) k.heldBy &= ~(std::uint32_t{1} << by);
}

void Keyboard::ReleaseAll() {
  for (KeyState& k : keys_) k.heldBy = 0;
}

void Keyboard::BeginTick() {
  for (KeyState& k : keys_) {
    const bool down = k.heldBy != 0;
    k.just = k.pressed;
    if (k.pressed) {
      // A new press starts its count again, even when the key went down and up and down
      // between two ticks.
      k.duration = down ? 1 : 0;
    } else {
      k.duration = down ? k.duration + 1 : 0;
    }
    // Left set, it would restart a held key's count at 1 every tick.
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
