/*
 * Turns events from keys, controls, pointers and gamepads into presses and releases on keys, each
 * under a holder number that tells its source. Keyboard and control events pass straight through.
 * Pointers and pads go by way of pointers_ and pads_, which remember what is down, so that a later
 * event finds the holder to release.
 */
#include "engine/input/input.h"

#include <cmath>

#include "engine/pixels/fit.h"

namespace engine {

namespace {

// How far the stick must lean before it steers, of its whole travel.
constexpr double StickDeadZone = 0.5;

Holder pointerHolder(int slot) {
  return 2 + slot;
}

// Pads follow the eight pointer holders, 2 to 9, so pad 0 is holder 10 and no two sources share a
// number.
Holder padHolder(int pad) {
  return 2 + Pointers + pad;
}

void hold(Keyboard& keys, Key k, bool held, Holder by) {
  if (held) {
    keys.Press(k, by);
  } else {
    keys.Release(k, by);
  }
}

}  // namespace

PadState PadFrom(bool dpadLeft, bool dpadRight, double stickX, bool south, bool start) {
  return {dpadLeft || stickX <= -StickDeadZone, dpadRight || stickX >= StickDeadZone,
          south || start};
}

Key ControlKey(Control c) {
  switch (c) {
    case Control::Left:
      return Key::Left;
    case Control::Right:
      return Key::Right;
    case Control::Start:
      break;
  }
  return Key::Space;
}

void Input::KeyDown(int scancode, bool repeat) {
  if (!repeat) keys.Press(scancode, KeyboardHolder);
}

void Input::KeyUp(int scancode) {
  keys.Release(scancode, KeyboardHolder);
}

void Input::Hold(Control c, bool held) {
  hold(keys, ControlKey(c), held, ControlsHolder);
}

void Input::PointerDown(int id, double x, double y, Size window, Size logical) {
  PointerDown(id, x, y, window, PixelRect{0, 0, logical.w, logical.h});
}

void Input::PointerDown(int id, double x, double y, Size window, const PixelRect& shown) {
  PointerUp(id);  // a press of a pointer already down starts again
  const Fit fit = FitScreen(window.w, window.h, shown.x1 - shown.x0, shown.y1 - shown.y0);
  if (fit.scale <= 0) return;
  // Undoes the fit: at scale 2 with fit.x 100, a press at x 300 lands 100 right of shown.x0.
  const double lx = shown.x0 + (x - fit.x) / fit.scale, ly = shown.y0 + (y - fit.y) / fit.scale;
  const PressRegion* hit = nullptr;
  // No break: where regions overlap, the last one wins.
  for (const PressRegion& r : regions) {
    if (lx >= r.area.x0 && lx < r.area.x1 && ly >= r.area.y0 && ly < r.area.y1) hit = &r;
  }
  if (hit == nullptr) return;
  // With every slot taken, the press is dropped.
  for (int slot = 0; slot < Pointers; ++slot) {
    Pointer& p = pointers_[slot];
    if (p.down) continue;
    p = {true, id};
    keys.Press(hit->key, pointerHolder(slot));
    return;
  }
}

void Input::PointerUp(int id) {
  for (int slot = 0; slot < Pointers; ++slot) {
    Pointer& p = pointers_[slot];
    if (!p.down || p.id != id) continue;
    p.down = false;
    keys.ReleaseHeldBy(pointerHolder(slot));
  }
}

// Acts on differences alone; after LetGo clears pads_, a button still held counts as a new press
// at the next report.
void Input::Pad(int pad, PadState now) {
  if (pad < 0 || pad >= Pads) return;
  PadState& was = pads_[pad];
  if (now.left != was.left) hold(keys, Key::Left, now.left, padHolder(pad));
  if (now.right != was.right) hold(keys, Key::Right, now.right, padHolder(pad));
  if (now.start != was.start) hold(keys, Key::Space, now.start, padHolder(pad));
  was = now;
}

void Input::PadGone(int pad) {
  if (pad < 0 || pad >= Pads) return;
  pads_[pad] = {};
  keys.ReleaseHeldBy(padHolder(pad));
}

void Input::LetGo() {
  keys.ReleaseAll();
  pointers_ = {};
  pads_ = {};
}

}  // namespace engine
