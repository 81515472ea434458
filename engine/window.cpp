// The window and the loop on SDL2, the only code that sees it: opening the window, turning
// its events into keyboard state, running ticks on measured time, and presenting each frame.
#include "engine/window.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/compose.h"
#include "engine/content_scale.h"
#include "engine/display_loss.h"
#include "engine/pacer.h"
#include "engine/png.h"
#include "engine/present.h"
#include "engine/present_path.h"
#include "engine/scheduler.h"
#include "engine/stderr_kept.h"

namespace engine {

namespace {

struct SdlDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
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

std::string envOr(const char* name);  // the variable's value, "" when unset

// Why the Wayland display that WAYLAND_DISPLAY names cannot be reached, before SDL tries it:
// its library would print a complaint of its own. Empty when it may be reachable, or when no
// Wayland display is named.
std::string waylandUnreachable() {
  const std::string name = envOr("WAYLAND_DISPLAY");
  if (name.empty()) return "";
  std::string path = name;
  if (!name.starts_with('/')) {
    const std::string dir = envOr("XDG_RUNTIME_DIR");
    if (!dir.starts_with('/')) {
      return "Wayland display \"" + name + "\" is looked for in XDG_RUNTIME_DIR, which is " +
             (dir.empty() ? "not set" : "not an absolute path");
    }
    path = dir + "/" + name;
  }
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
    return "cannot connect to Wayland display \"" + path + "\"";
  }
  return "";
}

// With no display to reach, SDL quietly falls back to drivers that show nothing, and trying
// Wayland with no compositor prints complaints of its own. So unless the user chose a driver,
// only a desktop's drivers are tried, Wayland only when its display is there, and a driver
// that shows nothing means no display. Gives why Wayland was left out, if it was.
std::string chooseDrivers() {
  if (userChoseDriver()) return "";
  const std::string wayland = waylandUnreachable();
  const bool tryWayland = !envOr("WAYLAND_DISPLAY").empty() && wayland.empty();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, tryWayland ? "x11,wayland" : "x11");
  return wayland;
}

// Why no display could be opened: the X display's reason, Wayland's when one was named, and
// what their libraries said.
Failure<> noDisplay(const std::string& wayland, const std::string& said) {
  const char* display = std::getenv("DISPLAY");
  std::string why = "open window: no display could be opened: ";
  if (display == nullptr || *display == 0) {
    why += "DISPLAY is not set";
  } else {
    why += std::string("cannot connect to X display \"") + display + "\"";
  }
  if (!wayland.empty()) why += "; " + wayland;
  if (!said.empty()) why += ": " + said;
  return Fail(std::move(why));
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

// The window, hidden until its first frame is ready; made for GL when `gl`, so that a GL
// renderer need not make it again.
Result<Owned<SDL_Window>> openWindow(const WindowSettings& s, DecodedPng* icon, bool gl) {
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
  Owned<SDL_Window> window;
  {
    // A GL library that loads but whose driver does not makes the server refuse a context.
    const ProtocolErrorsExpected expected;
    window.reset(SDL_CreateWindow(s.title.c_str(), x, y, w, h, flags));
    if (window && gl && expected.Seen()) return Fail("create window: GL refused");
  }
  if (!window) return sdlFail("create window");
  if (icon != nullptr) {
    if (Status set = setIcon(window.get(), *icon); !set) return Unexpected(set.error());
  }
  return window;
}

// Feeds the keyboard and tells the presenter what happened to the window; false once the
// window has been asked to close.
bool pumpEvents(Keyboard& keys, Presenter& out) {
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
        out.TexturesLost(false);
        break;
      case SDL_RENDER_DEVICE_RESET:
        out.TexturesLost(true);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            keys.ReleaseAll();
            break;
          case SDL_WINDOWEVENT_CLOSE:
            open = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.Redraw();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            out.Exposed();
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  return open;
}

std::string envOr(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// The presenter for `path`. A renderer that cannot be made, or that the window system refuses
// (a GL driver that does not load), leaves the CPU's way, drawn in software as well: the X
// server's pixmap where it can be had, else the window surface.
std::unique_ptr<Presenter> makePresenter(SDL_Window* window, const PresentPath& path,
                                         const std::string& renderDriver) {
  if (path.renderer) {
    const ProtocolErrorsExpected expected;
    auto r = RendererPresenter(window, renderDriver.empty() ? "opengl" : renderDriver,
                               path.surfaceIfSoftware);
    if (r && !expected.Seen()) return std::move(*r);
  }
  if (path.xPixmap) {
    if (auto x = XPixmapPresenter(window)) return std::move(*x);
  }
  return SurfacePresenter(window);
}

}  // namespace

void WaitUntil(std::uint64_t deadline) {
  // One sleep to an absolute time, on the monotonic clock that sleeps can wait for (the loop's
  // counter may run on another). Woken early by a signal, or by the clocks' small difference
  // in rate, it sleeps the rest.
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  for (std::uint64_t now = SDL_GetPerformanceCounter(); now < deadline;
       now = SDL_GetPerformanceCounter()) {
    std::timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    at = TimeAfter(at, deadline - now, frequency);
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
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
  // The window surface goes to the window as it is, not through a GL texture, unless
  // SDL_FRAMEBUFFER_ACCELERATION says otherwise.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  std::string wayland = chooseDrivers();
  // Xlib prints why an X server refused the connection, Wayland's library why it found no
  // compositor: their words go into the log line instead.
  StderrKept kept;
  SdlSession sdl;
  const std::string said = kept.Restore();
  if (!userChoseDriver() && (!sdl.ok || showsNothing(SDL_GetCurrentVideoDriver()))) {
    // Wayland was tried, after X, and did not answer either.
    if (wayland.empty() && !envOr("WAYLAND_DISPLAY").empty()) {
      wayland = "cannot connect to Wayland display \"" + envOr("WAYLAND_DISPLAY") + "\"";
    }
    return noDisplay(wayland, said);
  }
  if (!sdl.ok) {
    return Fail("open window: initialise video: " + std::string(SDL_GetError()) +
                (said.empty() ? "" : ": " + said));
  }
  StderrKept::Pass(said);

  const std::string renderDriver = envOr("SDL_RENDER_DRIVER");
  const std::string acceleration = envOr("SDL_FRAMEBUFFER_ACCELERATION");
  const bool onX = std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
  PresentPath path = ChoosePresentPath(
      renderDriver, acceleration,
      renderDriver.empty() && acceleration.empty() && onX ? ProbeDisplayGl() : DisplayGl::Unknown);
  auto window = openWindow(settings, icon ? &*icon : nullptr, path.gl);
  if (!window && path.gl) {
    // No GL to make the window for: the surface, then.
    path = {};
    window = openWindow(settings, icon ? &*icon : nullptr, false);
  }
  if (!window) return Unexpected(window.error());
  const std::unique_ptr<Presenter> out = makePresenter(window->get(), path, renderDriver);

  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window->get());
  const double refresh =
      SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 ? mode.refresh_rate : 0;
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  TickScheduler ticks(frequency);
  FramePacer pacer(frequency, refresh);
  Keyboard keys;

  Compositor screen;  // the logical screen, kept from frame to frame
  while (pumpEvents(keys, *out)) {
    for (int n = ticks.TicksDue(SDL_GetPerformanceCounter()); n > 0; --n) {
      keys.BeginTick();
      if (Status s = game.update(keys); !s) return s;
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window->get(), &ww, &wh);
    const Size logical = game.layout(ww, wh);
    game.draw(screen.BeginFrame(std::max(1, logical.w), std::max(1, logical.h)));
    const std::span<const PixelRect> changed = screen.EndFrame();
    if (Status s = out->Show(screen.Screen(), changed); !s) return s;
    WaitUntil(pacer.WakeAt(SDL_GetPerformanceCounter()));
  }
  return {};
}

}  // namespace engine
