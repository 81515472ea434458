// The floor of presenting in proportion to what changed: a bare SDL2 program on the X11
// window's own surface (SDL_FRAMEBUFFER_ACCELERATION off, so no GL texture behind it) that
// sends each frame one block of the size the LCD really changes in play, through
// SDL_UpdateWindowSurfaceRects. It opens the game's window, fits the game's logical screen
// into it as the game does, paces its frames like the game (engine/pacer.h) and counts as
// bench/loop_stats.h says. The whole window is sent only when it is new, resized or exposed.
// It draws with SDL itself, as no part of the game does.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "bench/loop_stats.h"
#include "engine/desktop/system.h"
#include "engine/loop/pacer.h"
#include "engine/pixels/fit.h"
#include "lib/config.h"

namespace {

// Logical pixels of the screen that a frame in play changes: bench/frame_harness prints
// them (uploaded-pixels-per-frame), about 4,000 of 1,075,200.
constexpr double ChangedPerFrame = 4001;

// The LCD's rectangle on the logical screen.
constexpr double LcdX = pomalune::LcdDrawX, LcdY = pomalune::LcdDrawY;
constexpr double LcdW = pomalune::LcdW * pomalune::LcdScale;
constexpr double LcdH = pomalune::LcdH * pomalune::LcdScale;

void fill(SDL_Surface* s, const SDL_Rect& r, std::uint8_t v) {
  SDL_FillRect(s, &r, SDL_MapRGB(s->format, v, v, static_cast<std::uint8_t>(255 - v)));
}

}  // namespace

int main() {
  pomalune::bench::LoopStats stats;
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Changed", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        450, 336, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return 1;

  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  const double refresh =
      SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 ? mode.refresh_rate : 0;
  engine::FramePacer pacer(SDL_GetPerformanceFrequency(), refresh);
  SDL_Surface* surface = nullptr;  // null when the window must be sent whole
  engine::Fit fit;
  long frame = 0;
  for (bool open = true; open; ++frame) {
    stats.Callback();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) open = false;
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                        e.window.event == SDL_WINDOWEVENT_EXPOSED)) {
        surface = nullptr;
      }
    }
    stats.Frame();
    if (surface == nullptr) {
      surface = SDL_GetWindowSurface(window);
      if (surface == nullptr) return 1;
      fit = engine::FitScreen(surface->w, surface->h, pomalune::ScreenW, pomalune::ScreenH);
      const SDL_Rect all{0, 0, surface->w, surface->h};
      SDL_FillRect(surface, &all, SDL_MapRGB(surface->format, 0, 0, 0));
      const SDL_Rect screen{fit.x, fit.y, fit.w, fit.h};
      fill(surface, screen, 160);
      SDL_UpdateWindowSurface(window);
    }
    // A square of the changed pixels' area at the window's scale, walking along the LCD.
    const int side =
        std::max(1, static_cast<int>(std::lround(std::sqrt(ChangedPerFrame) * fit.scale)));
    const int spanX = std::max(1, static_cast<int>(LcdW * fit.scale) - side);
    const SDL_Rect block{
        fit.x + static_cast<int>(LcdX * fit.scale) + static_cast<int>(frame * 7 % spanX),
        fit.y + static_cast<int>((LcdY + LcdH / 3) * fit.scale), side, side};
    fill(surface, block, static_cast<std::uint8_t>(frame % 2 ? 40 : 200));
    SDL_UpdateWindowSurfaceRects(window, &block, 1);
    engine::WaitUntil(pacer.WakeAt(SDL_GetPerformanceCounter()));
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
