// The whole game: its record, its three states and the tick that the loop calls 60 times a
// second, plus the frame drawing that the loop calls once per displayed frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/size.h"
#include "engine/input/keyboard.h"
#include "engine/pixels/image.h"
#include "lib/assets.h"
#include "lib/rabbit.h"

namespace pomalune {

using State = std::int64_t;
inline constexpr State StateTitle = 0;  // title screen with attract animation; the first state
inline constexpr State StatePlay = 1;   // a game is running
inline constexpr State StateOver = 2;   // the last game has ended; its field stays frozen

struct Game {
  const Assets* assets = nullptr;  // shared, read-only, outlives the game
  State state = StateTitle;
  std::int64_t playerLane = 2;  // 0 (leftmost) to 4
  std::int64_t score = 0;       // rabbits of this game that passed outside the player's lane
  std::int64_t miss = 0;        // rabbits of this game that reached the player's lane
  std::vector<Rabbit> rabbits;  // on the road; drawing sorts them by depth
  std::int64_t spawnTimer = 0;  // play ticks since the last spawn or the start
  std::int64_t frame = 0;       // ticks since creation, in every state, never reset
  std::int64_t flash = 0;       // remaining ticks of the scooter's hit blink
  engine::Image lcd;            // the LCD image every frame is drawn into

  // One tick. Never fails.
  engine::Status Update(const engine::Keyboard& keys);
  // One displayed frame onto the 1200 x 896 logical screen.
  void Draw(engine::Image& screen);
  // The logical screen, whatever the window's size.
  engine::Size Layout(int outsideWidth, int outsideHeight) const;

  void reset();
  void updatePlay(const engine::Keyboard& keys);
  void drawPlay(engine::Image& dst);
  void drawTitle(engine::Image& dst);
  void drawOver(engine::Image& dst);
};

Game NewGame(const Assets& a);

}  // namespace pomalune
