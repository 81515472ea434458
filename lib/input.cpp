/*
 * Answers from the keyboard's current state alone, keeping nothing between calls.
 */
#include "lib/input.h"

namespace pomalune {

bool startPressed(const engine::Keyboard& keys) {
  using engine::Key;
  for (Key k : {Key::Z, Key::Space, Key::Enter}) {
    if (keys.JustPressed(k)) return true;
  }
  return false;
}

bool pressedRepeat(const engine::Keyboard& keys, engine::Key key, std::int64_t hold,
                   std::int64_t period) {
  if (keys.JustPressed(key)) return true;
  const std::int64_t d = keys.Duration(key);
  // With hold 15 and period 4 this is true at durations 19, 23 and 27, but not at 15.
  return d > hold && (d - hold) % period == 0;
}

}  // namespace pomalune
