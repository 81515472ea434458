// The floor that the game is measured against: a bare SDL2 program that opens the game's
// window, uploads a constant 1200 x 896 screen once and presents it every frame, with the
// game's renderer, filter and pacing (engine/pacer.h), counting as bench/loop_stats.h says.
// It draws with SDL itself, as no part of the game does.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "bench/loop_stats.h"
#include "engine/desktop/system.h"
#include "engine/loop/pacer.h"
#include "engine/pixels/fit.h"

namespace {

constexpr int ScreenW = 1200, ScreenH = 896;

}  // namespace

int main() {
  pomalune::bench::LoopStats stats;
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450,
                                        336, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  SDL_Texture* screen = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_STREAMING, ScreenW, ScreenH)
                          : nullptr;
  if (screen == nullptr) return 1;
  SDL_SetTextureBlendMode(screen, SDL_BLENDMODE_NONE);
  {
    // Uploaded once; the pixels are not kept.
    std::vector<std::uint32_t> pixels(std::size_t{ScreenW} * ScreenH);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    SDL_UpdateTexture(screen, nullptr, pixels.data(), ScreenW * 4);
  }

  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  const double refresh =
      SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 ? mode.refresh_rate : 0;
  engine::FramePacer pacer(SDL_GetPerformanceFrequency(), refresh);
  for (bool open = true; open;) {
    stats.Callback();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) open = false;
    }
    stats.Frame();
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(r, &dw, &dh);
    const engine::Fit fit = engine::FitScreen(dw, dh, ScreenW, ScreenH);
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    const SDL_Rect dst{fit.x, fit.y, fit.w, fit.h};
    SDL_SetTextureScaleMode(
        screen, fit.filter == engine::Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(r, screen, nullptr, &dst);
    SDL_RenderPresent(r);
    engine::WaitUntil(pacer.WakeAt(SDL_GetPerformanceCounter()));
  }
  SDL_DestroyTexture(screen);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
