// Pomalune: load the pictures, open the window and run the game until the window closes.
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string_view>

#include "builtin/builtin.h"
#include "engine/base/bundle.h"
#include "engine/base/log_line.h"
#include "engine/base/notice.h"
#include "engine/base/out_of_memory.h"
#include "engine/base/stop.h"
#include "engine/loop/run_game.h"
#include "lib/assets.h"
#include "lib/game.h"
#include "lib/window.h"

namespace {

// The pictures and the font, compiled into the program.
const engine::MemoryFS assetsFS = pomalune::BuiltInAssets();

// Standard error as the program started with it, where every line goes.
const int stderrFd = engine::StopLineFd();

// One line on standard error, stamped with the local date and time; and the message shown
// wherever standard error may go unseen.
void logLine(std::string_view message) {
  engine::WriteLogLine(stderrFd, std::time(nullptr), message);
  engine::ShowStop(pomalune::GameTitle, message);
}

// Memory ran out: say what was being made and stop.
[[noreturn]] void outOfMemory(std::string_view message) {
  logLine(message);
  std::_Exit(1);
}

// The display went away mid-game: say so and stop, as for any other fatal error.
[[noreturn]] void displayLost(const engine::Error& why) {
  logLine(why.message);
  std::_Exit(1);
}

}  // namespace

int main() {
  engine::OnOutOfMemory(outOfMemory);
  engine::OnNotice(logLine);
  auto assets = [] {
    const engine::Making making("the assets");
    return pomalune::LoadAssets(assetsFS);
  }();
  if (!assets) {
    logLine(assets.error().message);
    return 1;
  }
  const engine::Making making("the game");

  const engine::WindowSettings window = pomalune::GameWindow();

  pomalune::Game game = pomalune::NewGame(*assets);
  engine::OnDisplayLost(displayLost);
  if (auto ran = engine::RunGame(pomalune::LoopCallbacks(game), window); !ran) {
    logLine(ran.error().message);
    return 1;
  }
  return 0;
}
