// The frame step both platforms run: the ticks that are due, each with the keys' tick begun,
// then the layout and the drawing, and what changed handed back.
#include "engine/loop/frame_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Key;

constexpr std::uint64_t Second = 1'000'000;  // the fake clock counts microseconds

// The callbacks write into this object through a captured `this`, so it must outlive them and stay
// where it is while they are in use.
struct Recorder {
  std::vector<std::string> calls;
  engine::Size laidOutFor;
  engine::GameCallbacks callbacks(bool failUpdate = false) {
    return {
        .update = [this, failUpdate](const engine::Keyboard& keys) -> engine::Status {
          // The two spellings tell a tick that sees a new press from one where the key is merely
          // held or up.
          calls.push_back(keys.JustPressed(Key::Space) ? "update space" : "update");
          // Recorded before failing, so the failed update still appears in `calls`.
          if (failUpdate) return engine::Fail("the rules broke");
          return {};
        },
        .draw =
            [this](engine::Image& screen) {
              calls.push_back("draw " + std::to_string(screen.w) + "x" + std::to_string(screen.h));
              engine::Fill(screen, {255, 0, 0, 255});
            },
        .layout =
            [this](int w, int h) {
              laidOutFor = {w, h};
              // The same size whatever the window, so "draw 4x3" for a 450 x 336 window proves
              // that the screen takes the layout's size.
              return engine::Size{4, 3};
            },
    };
  }
};

TEST(StepFrame, RunsTheDueTicksWithTheKeysOfEachThenDrawsOnce) {
  Recorder r;
  const engine::GameCallbacks game = r.callbacks();
  engine::Loop loop(Second);
  // Space is not let go of in this test, so the later plain "update" entries come from ticks where
  // it is still held.
  loop.input.KeyDown(static_cast<int>(Key::Space), false);
  auto first = engine::StepFrame(loop, game, 0, {450, 336});
  ASSERT_TRUE(first);
  // One tick is due at time 0, before the clock has moved.
  EXPECT_EQ(first->ticks, 1);
  EXPECT_EQ(r.laidOutFor, (engine::Size{450, 336}));
  ASSERT_EQ(first->screen->w, 4);
  EXPECT_EQ(first->changed.size(), 1u) << "the first frame is shown whole";
  // Three ticks' time later: three ticks, the press seen only in the first frame's tick.
  auto later = engine::StepFrame(loop, game, 3 * Second / 60, {450, 336});
  ASSERT_TRUE(later);
  // 3 * 1'000'000 / 60 is 50'000 microseconds, and the three updates share a single draw.
  EXPECT_EQ(later->ticks, 3);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"update space", "draw 4x3", "update", "update",
                                               "update", "draw 4x3"}));
}

TEST(StepFrame, AnUpdatesErrorEndsTheFrameBeforeItIsDrawn) {
  Recorder r;
  engine::Loop loop(Second);
  auto frame = engine::StepFrame(loop, r.callbacks(true), 0, {450, 336});
  ASSERT_FALSE(frame);
  EXPECT_EQ(frame.error().message, "the rules broke");
  // A lone "update" shows that the draw callback was not reached.
  EXPECT_EQ(r.calls, (std::vector<std::string>{"update"}));
}

TEST(StepFrame, ALayoutOfNothingStillGivesAScreenOfOnePixel) {
  engine::Loop loop(Second);
  // Zero and a negative size cover both ways a side can fall below one pixel; each comes back as
  // 1.
  const auto nothing = [](int, int) { return engine::Size{0, -5}; };
  engine::GameCallbacks game{.update = [](const engine::Keyboard&) { return engine::Status{}; },
                             .draw = [](engine::Image&) {},
                             .layout = nothing};
  auto frame = engine::StepFrame(loop, game, 0, {0, 0});
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->screen->w, 1);
  EXPECT_EQ(frame->screen->h, 1);
}

}  // namespace
