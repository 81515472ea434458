// Keyboard state as the game sees it, one tick at a time. The input layer (engine/input/input.h)
// feeds it press and release events as they arrive; the loop calls BeginTick once before each
// tick, and the game asks two questions per key during that tick: was it just pressed, and for
// how long is it held.
//
// A key may be held by several things at once: the key itself, a finger on a button that
// stands for it, a gamepad. It is down while any of them holds it, so that letting go of one
// does not release it under the others, and a second holder adds no press.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Physical keys, named after their places on a US layout. The values are the USB HID usage
// codes, which are also the window system's scancodes.
enum class Key : std::uint16_t {
  A = 4,
  X = 27,
  Z = 29,
  Enter = 40,  // the Enter of the main block
  Escape = 41,
  Space = 44,
  Right = 79,
  Left = 80,
  Down = 81,
  Up = 82,
  KeypadEnter = 88,
  LeftShift = 225,
};

// What holds a key down, 0 to Keyboard::Holders - 1: 0 is the keyboard itself.
using Holder = int;

class Keyboard {
 public:
  static constexpr int KeyCount = 512;
  static constexpr int Holders = 32;

  // Events, in the order they arrive. A press of a key that is already down (the system's
  // auto-repeat, or another holder) adds nothing.
  void Press(int scancode, Holder by = 0);
  void Release(int scancode, Holder by = 0);
  void Press(Key k, Holder by = 0) { Press(static_cast<int>(k), by); }
  void Release(Key k, Holder by = 0) { Release(static_cast<int>(k), by); }
  // Lets go of every key that `by` holds, as when a gamepad is unplugged.
  void ReleaseHeldBy(Holder by);
  // Lets go of every key, as when the window loses focus.
  void ReleaseAll();

  // Advances the state to a new tick: presses registered since the last tick become
  // "just pressed", and the held keys' durations grow by one.
  void BeginTick();

  // True in exactly one tick per press, also for a tap released before that tick ran.
  bool JustPressed(Key k) const;
  // Ticks the key has been held, counting the current one; 0 while up.
  std::int64_t Duration(Key k) const;

 private:
  struct KeyState {
    std::uint32_t heldBy = 0;  // a bit for each holder that holds it down right now
    bool pressed = false;  // a press arrived since the last tick began
    bool just = false;     // "just pressed" in the current tick
    std::int64_t duration = 0;
  };
  static bool Valid(int scancode) { return scancode >= 0 && scancode < KeyCount; }
  static bool ValidHolder(Holder by) { return by >= 0 && by < Holders; }
  std::array<KeyState, KeyCount> keys_{};
};

}  // namespace engine
