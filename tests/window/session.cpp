// The shipped game in a real window, played to the session script (session_script.h) instead
// of the keyboard: frozen between steps, one step on each SIGUSR1, drawn every frame.
//   window_session
#include <csignal>
#include <cstdio>

#include "engine/loop/run_game.h"
#include "lib/assets.h"
#include "lib/game.h"
#include "lib/window.h"
#include "tests/window/session_script.h"

namespace {

volatile std::sig_atomic_t asked = 0;  // steps asked for

void askStep(int) {
  asked = asked + 1;
}

}  // namespace

int main() {
  auto assets = pomalune::LoadBuiltInAssets();
  if (!assets) {
    std::fprintf(stderr, "%s\n", assets.error().message.c_str());
    return 1;
  }
  // The script's keys, not the window's.
  pomalune::Replay replay(pomalune::NewGame(*assets), session::Seed);
  std::signal(SIGUSR1, askStep);
  std::size_t played = 0;
  engine::GameCallbacks callbacks = pomalune::LoopCallbacks(replay.game);
  callbacks.update = [&](const engine::Keyboard&) -> engine::Status {
    const auto& steps = session::Script();
    while (played < static_cast<std::size_t>(asked) && played < steps.size()) {
      session::Play(replay, steps[played++]);
    }
    return {};
  };
  engine::WindowSettings window = pomalune::GameWindow();
  window.title = "Session";
  if (auto ran = engine::RunGame(callbacks, window); !ran) {
    std::fprintf(stderr, "%s\n", ran.error().message.c_str());
    return 1;
  }
  return 0;
}
