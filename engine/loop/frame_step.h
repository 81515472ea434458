// One frame of the loop, written once for every platform: the ticks that have come due, each
// with the keyboard's tick begun, then the layout and the drawing onto the kept screen. The
// platforms keep only what differs: where the events come from, where the pixels go and how
// to wait for the next frame.
#pragma once

#include <cstdint>
#include <span>

#include "engine/base/error.h"
#include "engine/base/size.h"
#include "engine/input/input.h"
#include "engine/loop/run_game.h"
#include "engine/loop/scheduler.h"
#include "engine/pixels/compose.h"

namespace engine {

// The loop's state between frames.
struct Loop {
  // `frequency` is the loop's clock's counts per second.
  explicit Loop(std::uint64_t frequency) : ticks(frequency) {}

  TickScheduler ticks;
  Input input;        // fed by the platform's events
  Compositor screen;  // the logical screen, kept from frame to frame
};

// What a frame drew.
struct Frame {
  const Image* screen = nullptr;       // the logical screen
  std::span<const PixelRect> changed;  // its rectangles that differ from the last frame's
  int ticks = 0;                       // the ticks that ran before it
};

// Runs the ticks due at `now` on the loop's clock, then lays out and draws the frame for a
// window of `window` (the size the game's layout is asked for). An error is `update`'s.
Result<Frame> StepFrame(Loop& loop, const GameCallbacks& game, std::uint64_t now, Size window);

}  // namespace engine
