// The play field's pieces: the road with its dotted shoulders and the tree, the player's
// scooter, the HUD, and the title screen's attract rabbits.
#pragma once

#include <array>
#include <cstdint>

#include "engine/pixels/image.h"
#include "engine/text/font.h"
#include "lib/rabbit.h"

namespace pomalune {

// The two road edges, the shoulder dots beside them and the tree left of the road.
void drawRoad(engine::Image& dst);
// A round-topped tree; its trunk's top-left corner lies 3 pixels right of (x, y).
void drawTree(engine::Image& dst, float x, float y);
// The scooter 24 pixels tall with its bottom centre at (x, y). While `blink` holds it is
// hidden for 4 ticks and shown for 4.
void drawScooter(engine::Image& dst, const engine::Image& sprite, float x, float y, bool blink,
                 std::int64_t frame);
// The score, "MISS" and one "X" per miss along the top of the LCD.
void drawHud(engine::Image& dst, const engine::Face& font, std::int64_t score, std::int64_t miss);

// Whether the blinking texts of the title and game-over screens show at tick `frame`:
// 30 ticks on, 30 off, on at 0.
bool blinkOn(std::int64_t frame);

// The three rabbits running down the title screen at tick `frame`, in drawing order.
std::array<Rabbit, 3> attractRabbits(std::int64_t frame);

}  // namespace pomalune
