// The game as the engine's loop runs it: its window, the callbacks that play it, its name.
#pragma once

#include "engine/loop/run_game.h"
#include "lib/game.h"

namespace pomalune {

// The game's name: its window's title, and the title of what else tells the player something.
inline constexpr const char* GameTitle = "Pomalune";

// The game's window: 450 x 336, titled "Pomalune", resizable, with the built-in icon; a press
// on the device's drawn START, SELECT or red button, or on its LCD, holds a start key.
engine::WindowSettings GameWindow();

// The loop's callbacks that play `game`, which must outlive them: each tick its Update with
// the loop's keyboard, each frame its Draw, and its Layout. A program that plays the game some
// other way replaces `update`.
engine::GameCallbacks LoopCallbacks(Game& game);

}  // namespace pomalune
