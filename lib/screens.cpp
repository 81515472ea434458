// Composing a frame: the device artwork, the LCD painted for the current state, and the LCD
// enlarged onto the artwork's screen.
#include "lib/game.h"

namespace pomalune {

void Game::Draw(engine::Image&) {}

void Game::drawPlay(engine::Image&) {}

void Game::drawTitle(engine::Image&) {}

void Game::drawOver(engine::Image&) {}

}  // namespace pomalune
