// Keyboard state as the game sees it, one tick at a time. The window feeds it press and
// release events as they arrive; the loop calls BeginTick once before each tick, and the game
// asks two questions per key during that tick: was it just pressed, and for how long is it held.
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

class Keyboard {
 public:
  static constexpr int KeyCount = 512;

  // Events, in the order they arrive. A press of a key that is already down (the system's
  // auto-repeat) adds nothing.
  void Press(int scancode);
  void Release(int scancode);
  void Press(Key k) { Press(static_cast<int>(k)); }
  void Release(Key k) { Release(static_cast<int>(k)); }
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
    bool down = false;     // down right now, as far as the events tell
    bool pressed = false;  // a press arrived since the last tick began
    bool just = false;     // "just pressed" in the current tick
    std::int64_t duration = 0;
  };
  static bool Valid(int scancode) { return scancode >= 0 && scancode < KeyCount; }
  std::array<KeyState, KeyCount> keys_{};
};

}  // namespace engine
