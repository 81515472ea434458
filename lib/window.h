// The game's window as the engine opens it, and the game's name.
#pragma once

#include "engine/loop/run_game.h"

namespace pomalune {

// The game's name: its window's title, and the title of what else tells the player something.
inline constexpr const char* GameTitle = "Pomalune";

// The game's window: 450 x 336, titled "Pomalune", resizable, with the built-in icon; a press
// on the device's drawn START, SELECT or red button, or on its LCD, holds a start key.
engine::WindowSettings GameWindow();

}  // namespace pomalune
