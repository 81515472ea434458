#include "engine/input/input.h"

namespace engine {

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
  if (held) {
    keys.Press(ControlKey(c), ControlsHolder);
  } else {
    keys.Release(ControlKey(c), ControlsHolder);
  }
}

void Input::LetGo() {
  keys.ReleaseAll();
}

}  // namespace engine
