/*
 * Runs the due ticks, then draws one frame even when none was due; a failed update returns before
 * the drawing.
 */
#include "engine/loop/frame_step.h"

#include <algorithm>

namespace engine {

Result<Frame> StepFrame(Loop& loop, const GameCallbacks& game, std::uint64_t now, Size window) {
  const int due = loop.ticks.TicksDue(now);
  for (int n = due; n > 0; --n) {
    // Begun for each tick, so with two due a press is new only in the first.
    loop.input.keys.BeginTick();
    if (Status s = game.update(loop.input.keys); !s) return Unexpected(s.error());
  }
  const Size logical = game.layout(window.w, window.h);
  game.draw(loop.screen.BeginFrame(std::max(1, logical.w), std::max(1, logical.h)));
  const std::span<const PixelRect> changed = loop.screen.EndFrame();
  return Frame{&loop.screen.Screen(), changed, due};
}

}  // namespace engine
