// The desktop's events: what the window system says, handed to the input layer and to the
// presenter.
#pragma once

#include "engine/input/input.h"
#include "engine/present/presenter.h"

namespace engine {

// Takes every event waiting: keys and the focus to `input`, what happened to the window's
// picture to `out`. False once the window has been asked to close.
bool PumpEvents(Input& input, Presenter& out);

}  // namespace engine
