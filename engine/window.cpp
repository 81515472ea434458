// The window and the loop on SDL2, the only code that sees it: opening the window, turning
// its events into keyboard state, running ticks on measured time, and presenting each frame.
#include "engine/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "engine/compose.h"
#include "engine/content_scale.h"
#include "engine/fit.h"
#include "engine/pacer.h"
#include "engine/png.h"
#include "engine/scheduler.h"

namespace engine {

namespace {

static_assert(sizeof(Rgba) == 4, "the screen is uploaded as 4 bytes a pixel");

// Texels a side that the sharp filter's enlarged copy may take; beyond, plain nearest.
constexpr int LargestTarget = 8192;

struct SdlDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
template <class T>
using Owned = std::unique_ptr<T, SdlDeleter>;

// SDL_Init and SDL_Quit, paired.
struct SdlSession {
  bool ok = false;
  SdlSession() { ok = SDL_Init(SDL_INIT_VIDEO) == 0; }
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
};

Failure<> sdlFail(std::string what) {
  return Fail(std::move(what) + ": " + SDL_GetError());
}

bool userChoseDriver() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  return chosen != nullptr && *chosen != 0;
}

// With no display to reach, SDL quietly falls back to drivers that show nothing, and trying
// Wayland with no compositor prints complaints of its own. So unless the user chose a driver,
// only a desktop's drivers are tried, and a driver that shows nothing means no display.
void chooseDrivers() {
  if (userChoseDriver()) return;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland != nullptr && *wayland != 0 ? "x11,wayland" : "x11");
}

Failure<> noDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) {
    return Fail("open window: no display could be opened: DISPLAY is not set");
  }
  return Fail(
      std::string("open window: no display could be opened: cannot connect to X display \"") +
      display + "\"");
}

bool showsNothing(const char* driver) {
  const std::string_view name = driver != nullptr ? driver : "";
  return name == "dummy" || name == "offscreen";
}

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
  Owned<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormatFrom(
      icon.pixels.data(), icon.w, icon.h, 32, icon.w * 4, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return sdlFail("set window icon");
  SDL_SetWindowIcon(window, surface.get());
  return {};
}

Result<Owned<SDL_Window>> openWindow(const WindowSettings& s, DecodedPng* icon) {
  const double scale = DesktopContentScale();
  const int w = std::max(1, static_cast<int>(s.width * scale + 0.5));
  const int h = std::max(1, static_cast<int>(s.height * scale + 0.5));
  // Centred across, a third of the free height down.
  SDL_Rect bounds{0, 0, w, h};
  SDL_GetDisplayBounds(currentDisplay(), &bounds);
  const int x = bounds.x + (bounds.w - w) / 2;
  const int y = bounds.y + (bounds.h - h) / 3;
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  Owned<SDL_Window> window(SDL_CreateWindow(s.title.c_str(), x, y, w, h, flags));
  if (!window) return sdlFail("create window");
  if (icon != nullptr) {
    if (Status set = setIcon(window.get(), *icon); !set) return Unexpected(set.error());
  }
  return window;
}

// The window's drawing state: the renderer, the logical screen and its textures.
struct Presenter {
  Owned<SDL_Renderer> renderer;
  Owned<SDL_Texture> screenTexture;  // the logical screen as uploaded
  Owned<SDL_Texture> enlarged;       // the sharp filter's whole-multiple copy
  int enlargedMultiple = 0;
  Size logical;
  // The logical screen, kept from frame to frame so that only what changed is uploaded.
  Compositor screen;

  Status resize(Size want) {
    want.w = std::max(1, want.w);
    want.h = std::max(1, want.h);
    if (screenTexture && logical.w == want.w && logical.h == want.h) return {};
    logical = want;
    enlarged.reset();
    enlargedMultiple = 0;
    screenTexture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STREAMING, want.w, want.h));
    if (!screenTexture) return sdlFail("create screen texture");
    // The pixels are premultiplied: copied as they are, they are the screen over black.
    SDL_SetTextureBlendMode(screenTexture.get(), SDL_BLENDMODE_NONE);
    screen.Forget();
    return {};
  }

  // Uploads the parts of the screen that the frame changed.
  void upload(std::span<const PixelRect> changed) {
    const Image& s = screen.Screen();
    const int pitch = s.w * static_cast<int>(sizeof(Rgba));
    for (const PixelRect& r : changed) {
      const SDL_Rect area{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
      const bool whole = area.w == s.w && area.h == s.h;
      if (SDL_UpdateTexture(screenTexture.get(), whole ? nullptr : &area, &s.At(r.x0, r.y0),
                            pitch) != 0) {
        screen.Forget();
      }
    }
  }

  // The whole-multiple copy for the sharp filter, or null when it would be too large.
  SDL_Texture* enlargedCopy(int multiple) {
    if (enlargedMultiple == multiple && enlarged) return enlarged.get();
    enlarged.reset();
    enlargedMultiple = multiple;
    if (logical.w * multiple > LargestTarget || logical.h * multiple > LargestTarget) {
      return nullptr;
    }
    enlarged.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32,
                                     SDL_TEXTUREACCESS_TARGET, logical.w * multiple,
                                     logical.h * multiple));
    if (!enlarged) return nullptr;
    SDL_SetTextureBlendMode(enlarged.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(enlarged.get(), SDL_ScaleModeLinear);
    return enlarged.get();
  }

  void present() {
    SDL_Renderer* r = renderer.get();
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(r, &dw, &dh);
    const Fit fit = FitScreen(dw, dh, logical.w, logical.h);
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    const SDL_Rect dst{fit.x, fit.y, fit.w, fit.h};
    SDL_Texture* big = fit.filter == Filter::Sharp ? enlargedCopy(fit.multiple) : nullptr;
    if (big != nullptr) {
      SDL_SetTextureScaleMode(screenTexture.get(), SDL_ScaleModeNearest);
      SDL_SetRenderTarget(r, big);
      SDL_RenderCopy(r, screenTexture.get(), nullptr, nullptr);
      SDL_SetRenderTarget(r, nullptr);
      SDL_RenderCopy(r, big, nullptr, &dst);
    } else {
      SDL_SetTextureScaleMode(screenTexture.get(), fit.filter == Filter::Linear
                                                       ? SDL_ScaleModeLinear
                                                       : SDL_ScaleModeNearest);
      SDL_RenderCopy(r, screenTexture.get(), nullptr, &dst);
    }
    SDL_RenderPresent(r);
  }
};

// Feeds the keyboard; false once the window has been asked to close. `lost` is set when the
// renderer's textures lost their contents.
bool pumpEvents(Keyboard& keys, bool& lost) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:  // the close button, a window manager's request, SIGINT or SIGTERM
        open = false;
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat == 0) keys.Press(static_cast<int>(e.key.keysym.scancode));
        break;
      case SDL_KEYUP:
        keys.Release(static_cast<int>(e.key.keysym.scancode));
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        lost = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keys.ReleaseAll();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        break;
      default:
        break;
    }
  }
  return open;
}

}  // namespace

void WaitUntil(std::uint64_t deadline) {
  constexpr double Margin = 0.0005;  // seconds left to yield through, for the sleep's slack
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  for (std::uint64_t now = SDL_GetPerformanceCounter(); now < deadline;
       now = SDL_GetPerformanceCounter()) {
    const double left = static_cast<double>(deadline - now) / frequency;
    if (left > Margin) {
      std::this_thread::sleep_for(std::chrono::duration<double>(left - Margin));
    } else {
      std::this_thread::yield();
    }
  }
}

Status RunGame(const GameCallbacks& game, const WindowSettings& settings) {
  // A broken icon stops the game before any window shows.
  std::optional<DecodedPng> icon;
  if (!settings.iconPng.empty()) {
    auto decoded = DecodePng(settings.iconPng);
    if (!decoded) return Wrap("decode window icon: ", std::move(decoded.error()));
    icon = std::move(*decoded);
  }
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  chooseDrivers();
  SdlSession sdl;
  if (!userChoseDriver() && (!sdl.ok || showsNothing(SDL_GetCurrentVideoDriver()))) {
    return noDisplay();
  }
  if (!sdl.ok) return sdlFail("open window: initialise video");

  auto window = openWindow(settings, icon ? &*icon : nullptr);
  if (!window) return Unexpected(window.error());
  Presenter out;
  out.renderer.reset(SDL_CreateRenderer(window->get(), -1, SDL_RENDERER_PRESENTVSYNC));
  if (!out.renderer) return sdlFail("create renderer");

  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window->get());
  const double refresh =
      SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 ? mode.refresh_rate : 0;
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  TickScheduler ticks(frequency);
  FramePacer pacer(frequency, refresh);
  Keyboard keys;

  bool lost = false;
  while (pumpEvents(keys, lost)) {
    for (int n = ticks.TicksDue(SDL_GetPerformanceCounter()); n > 0; --n) {
      keys.BeginTick();
      if (Status s = game.update(keys); !s) return s;
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window->get(), &ww, &wh);
    if (Status s = out.resize(game.layout(ww, wh)); !s) return s;
    if (lost) out.screen.Forget();
    lost = false;
    game.draw(out.screen.BeginFrame(out.logical.w, out.logical.h));
    out.upload(out.screen.EndFrame());
    out.present();
    WaitUntil(pacer.WakeAt(SDL_GetPerformanceCounter()));
  }
  return {};
}

}  // namespace engine
