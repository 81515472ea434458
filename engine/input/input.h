// The input layer: every way to play becomes the keyboard's per-key state before a tick reads
// it, written once for both platforms. The platforms only say what happened (a key by its
// scancode, a button of the page, the focus lost); which engine key that holds, and what lets
// go of it, is decided here. A new way to play adds a mapping here, never a rule in the game.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/base/size.h"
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

// A rectangle of the logical screen that a press of the mouse, a finger or a pen holds a key
// in, for as long as it stays down: a button drawn on the screen.
struct PressRegion {
  PixelRect area;
  Key key;
};

// What a gamepad holds now, whatever its make: the pad's own mapping of its d-pad, stick and
// buttons onto these is PadFrom's.
struct PadState {
  bool left = false, right = false, start = false;
  friend bool operator==(const PadState&, const PadState&) = default;
};

// The d-pad and the left stick (past a dead zone) steer, and the south button (A) and Start
// start. `stickX` runs from -1 (left) to 1 (right).
PadState PadFrom(bool dpadLeft, bool dpadRight, double stickX, bool south, bool start);

// Who holds a key (engine/input/keyboard.h).
inline constexpr Holder KeyboardHolder = 0;
inline constexpr Holder ControlsHolder = 1;  // the page's buttons
inline constexpr int Pointers = 8;           // pointers down at once, each a holder from 2
inline constexpr int Pads = Keyboard::Holders - 2 - Pointers;  // gamepads, each a holder after

// The mouse, among the pointers; a finger or pen has the platform's id for it, made positive by
// TouchPointer so that it is never the mouse's.
inline constexpr int MousePointer = -1;
inline int TouchPointer(std::int64_t id) {
  return static_cast<int>(id & 0x7fffffff);
}

struct Input {
  Keyboard keys;
  // The screen's regions that a pointer's press holds a key in.
  std::span<const PressRegion> regions;

  // A key of the keyboard, by its scancode (the USB HID usage). The system's auto-repeat,
  // a press of a key already down, adds nothing.
  void KeyDown(int scancode, bool repeat);
  void KeyUp(int scancode);
  // A control held or let go.
  void Hold(Control c, bool held);
  // A pointer, by the platform's id for it, went down at (x, y) of a window of `window`
  // that shows a logical screen of `logical`, fitted as its picture is; it holds the key of
  // the region it lands in until it goes up.
  void PointerDown(int id, double x, double y, Size window, Size logical);
  void PointerUp(int id);
  // Gamepad `pad` (0 to Pads - 1) holds what `now` says; unplugged, it lets go of everything.
  void Pad(int pad, PadState now);
  void PadGone(int pad);
  // The window lost the focus or the page was hidden: every key is let go, whoever held it.
  void LetGo();

 private:
  struct Pointer {
    bool down = false;
    int id = 0;
  };
  std::array<Pointer, Pointers> pointers_{};
  std::array<PadState, Pads> pads_{};
};

}  // namespace engine
