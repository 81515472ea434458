/*
 * Creates the game and advances it tick by tick: a start key on the title or end screen begins a
 * fresh play, and ticks during play go to updatePlay.
 */
#include "lib/game.h"

#include "lib/config.h"
#include "lib/input.h"

namespace pomalune {

Game NewGame(const Assets& a) {
  engine::Image lcd = engine::NewImage(LcdW, LcdH);
  Game g;
  g.assets = &a;
  g.state = StateTitle;
  g.playerLane = 2;
  g.lcd = std::move(lcd);
  return g;
}

engine::Status Game::Update(const engine::Keyboard& keys) {
  ++frame;
  switch (state) {
    case StateTitle:
    case StateOver:
      if (startPressed(keys)) {
        // This tick only clears the last game; updatePlay first runs on the next.
        reset();
        state = StatePlay;
      }
      break;
    case StatePlay:
      updatePlay(keys);
      break;
  }
  return {};
}

void Game::reset() {
  playerLane = 2;
  score = 0;
  miss = 0;
  rabbits.clear();  // keeps its storage for the next game
  spawnTimer = 0;
  flash = 0;
}

engine::Size Game::Layout(int, int) const {
  return {ScreenW, ScreenH};
}

}  // namespace pomalune
