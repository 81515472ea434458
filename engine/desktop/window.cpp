#include "engine/desktop/window.h"

#include <algorithm>

#include "engine/desktop/system.h"

namespace engine {

namespace {

// The monitor under the pointer, else the first.
int currentDisplay() {
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  const SDL_Point p{x, y};
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0 && SDL_PointInRect(&p, &r)) return i;
  }
  return 0;
}

// Hands the window manager `icon`, straight alpha as decoded.
Status setIcon(SDL_Window* window, DecodedPng& icon) {
  SdlOwned<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormatFrom(
      icon.pixels.data(), icon.w, icon.h, 32, icon.w * 4, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return SdlFail("set window icon");
  SDL_SetWindowIcon(window, surface.get());
  return {};
}

}  // namespace

Result<SdlOwned<SDL_Window>> OpenWindow(const WindowSettings& s, DecodedPng* icon, bool gl) {
  const double scale = DesktopContentScale();
  const int w = std::max(1, static_cast<int>(s.width * scale + 0.5));
  const int h = std::max(1, static_cast<int>(s.height * scale + 0.5));
  // Centred across, a third of the free height down.
  SDL_Rect bounds{0, 0, w, h};
  SDL_GetDisplayBounds(currentDisplay(), &bounds);
  const int x = bounds.x + (bounds.w - w) / 2;
  const int y = bounds.y + (bounds.h - h) / 3;
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (gl) flags |= SDL_WINDOW_OPENGL;
  SdlOwned<SDL_Window> window;
  {
    // A GL library that loads but whose driver does not makes the server refuse a context.
    const RefusalsNoted expected;
    window.reset(SDL_CreateWindow(s.title.c_str(), x, y, w, h, flags));
    if (window && gl && expected.Seen()) return Fail("create window: GL refused");
  }
  if (!window) return SdlFail("create window");
  WatchWindow(window.get());
  if (icon != nullptr) {
    if (Status set = setIcon(window.get(), *icon); !set) return Unexpected(set.error());
  }
  return window;
}

Size WindowSize(SDL_Window* window) {
  Size s;
  SDL_GetWindowSize(window, &s.w, &s.h);
  return s;
}

}  // namespace engine
