// What the game asks of the keyboard: the start keys, and steering with auto-repeat.
#pragma once

#include <cstdint>

#include "engine/input/keyboard.h"

namespace pomalune {

// True when Z, Space or the main Enter was just pressed in this tick.
bool startPressed(const engine::Keyboard& keys);

// Whether `key` acts in this tick: on the tick of its press, then, while held, once its
// duration passes `hold` ticks and every `period` ticks after. `period` must be positive.
bool pressedRepeat(const engine::Keyboard& keys, engine::Key key, std::int64_t hold,
                   std::int64_t period);

}  // namespace pomalune
