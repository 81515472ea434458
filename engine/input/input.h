// The input layer: every way to play becomes the keyboard's per-key state before a tick reads
// it, written once for both platforms. The platforms only say what happened (a key by its
// scancode, a button of the page, the focus lost); which engine key that holds, and what lets
// go of it, is decided here. A new way to play adds a mapping here, never a rule in the game.
#pragma once

#include "engine/input/keyboard.h"

namespace engine {

// What the player holds besides keys, each standing for one key.
enum class Control {
  Left,   // the Left arrow
  Right,  // the Right arrow
  Start,  // Space, a start key
};

// The key a control holds.
Key ControlKey(Control c);

// Who holds a key (engine/input/keyboard.h).
inline constexpr Holder KeyboardHolder = 0;
inline constexpr Holder ControlsHolder = 1;  // the page's buttons

struct Input {
  Keyboard keys;

  // A key of the keyboard, by its scancode (the USB HID usage). The system's auto-repeat,
  // a press of a key already down, adds nothing.
  void KeyDown(int scancode, bool repeat);
  void KeyUp(int scancode);
  // A control held or let go.
  void Hold(Control c, bool held);
  // The window lost the focus or the page was hidden: every key is let go, whoever held it.
  void LetGo();
};

}  // namespace engine
