// The desktop's loop on SDL2: SDL's video started, the window opened, and then, frame after
// frame, the events pumped, the frame step run, the frame presented and the next one waited for.
#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/desktop/events.h"
#include "engine/desktop/present_chain.h"
#include "engine/desktop/system.h"
#include "engine/desktop/window.h"
#include "engine/loop/frame_step.h"
#include "engine/loop/pacer.h"
#include "engine/loop/run_game.h"

namespace engine {

namespace {

// The ways to present on this machine, as SDL's variables and the display say.
Result<PresentWays> chooseWays() {
  const std::string renderDriver = EnvOr("SDL_RENDER_DRIVER");
  const std::string acceleration = EnvOr("SDL_FRAMEBUFFER_ACCELERATION");
  if (!renderDriver.empty()) {
    if (Status known = CheckRendererName(renderDriver); !known) return Unexpected(known.error());
  }
  const bool probe = renderDriver.empty() && acceleration.empty();
  return ChoosePresentWays(renderDriver, acceleration, probe ? ProbeGpu() : DisplayGl::Unknown);
}

}  // namespace

Status RunGame(const GameCallbacks& game, const WindowSettings& settings) {
  // A broken icon stops the game before any window shows.
  std::optional<DecodedPng> icon;
  if (!settings.iconPng.empty()) {
    auto decoded = DecodePng(settings.iconPng);
    if (!decoded) return Wrap("decode window icon: ", std::move(decoded.error()));
    icon = std::move(*decoded);
  }
  SdlSession sdl;
  if (Status started = StartVideo(sdl); !started) return started;
  WatchLoop();
  auto ways = chooseWays();
  if (!ways) return Unexpected(ways.error());
  if (!ways->WindowForGl()) PrepareCpuVisual();
  std::string failed, said;
  auto window = [&] {
    // A GL driver that does not load says so on standard error: its words go with the way's.
    StderrKept kept;
    auto opened = OpenWindow(settings, icon ? &*icon : nullptr, ways->WindowForGl());
    said = kept.Restore();
    return opened;
  }();
  if (!window && ways->WindowForGl()) {
    // No GL to make the window for: the renderer gives way before it is tried.
    failed = "SDL's renderer \"" + ways->renderer + "\": " + window.error().message +
             (said.empty() ? "" : ": " + said);
    said.clear();
    ways->order.erase(ways->order.begin());
    PrepareCpuVisual();
    window = OpenWindow(settings, icon ? &*icon : nullptr, false);
  }
  if (!window) return Unexpected(window.error());
  PresentChain out(window->get(), std::move(*ways), std::move(failed), std::move(said));

  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window->get());
  const double refresh =
      SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 ? mode.refresh_rate : 0;
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  Loop loop(frequency);
  loop.input.regions = settings.pressRegions;
  FramePacer pacer(frequency, refresh);
  DesktopEvents events{window->get(), loop.input, out, {}};
  while (PumpEvents(events, {loop.screen.Screen().w, loop.screen.Screen().h})) {
    auto frame = StepFrame(loop, game, SDL_GetPerformanceCounter(), WindowSize(window->get()));
    if (!frame) return Unexpected(frame.error());
    if (Status s = out.Show(*frame->screen, frame->changed); !s) return s;
    LoopWent();
    WaitUntil(pacer.WakeAt(SDL_GetPerformanceCounter()));
  }
  return {};
}

}  // namespace engine
