#include "engine/desktop/video.h"

#include <SDL.h>
#include <sys/stat.h>

#include <string_view>

#include "engine/desktop/stderr_kept.h"

namespace engine {

namespace {

bool userChoseDriver() {
  return !EnvOr("SDL_VIDEODRIVER").empty();
}

// Why the Wayland display that WAYLAND_DISPLAY names cannot be reached, before SDL tries it:
// its library would print a complaint of its own. Empty when it may be reachable, or when no
// Wayland display is named.
std::string waylandUnreachable() {
  const std::string name = EnvOr("WAYLAND_DISPLAY");
  if (name.empty()) return "";
  std::string path = name;
  if (!name.starts_with('/')) {
    const std::string dir = EnvOr("XDG_RUNTIME_DIR");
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
  const bool tryWayland = !EnvOr("WAYLAND_DISPLAY").empty() && wayland.empty();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, tryWayland ? "x11,wayland" : "x11");
  return wayland;
}

// Why no display could be opened: the X display's reason, Wayland's when one was named, and
// what their libraries said.
Failure<> noDisplay(const std::string& wayland, const std::string& said) {
  const std::string display = EnvOr("DISPLAY");
  std::string why = "open window: no display could be opened: ";
  if (display.empty()) {
    why += "DISPLAY is not set";
  } else {
    why += "cannot connect to X display \"" + display + "\"";
  }
  if (!wayland.empty()) why += "; " + wayland;
  if (!said.empty()) why += ": " + said;
  return Fail(std::move(why));
}

bool showsNothing(const char* driver) {
  const std::string_view name = driver != nullptr ? driver : "";
  return name == "dummy" || name == "offscreen";
}

}  // namespace

Status StartVideo(SdlSession& sdl) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The window surface goes to the window as it is, not through a GL texture, unless
  // SDL_FRAMEBUFFER_ACCELERATION says otherwise.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  std::string wayland = chooseDrivers();
  // Xlib prints why an X server refused the connection, Wayland's library why it found no
  // compositor: their words go into the log line instead.
  StderrKept kept;
  sdl.started = SDL_Init(SDL_INIT_VIDEO) == 0;
  const std::string said = kept.Restore();
  if (!userChoseDriver() && (!sdl.started || showsNothing(SDL_GetCurrentVideoDriver()))) {
    // Wayland was tried, after X, and did not answer either.
    if (wayland.empty() && !EnvOr("WAYLAND_DISPLAY").empty()) {
      wayland = "cannot connect to Wayland display \"" + EnvOr("WAYLAND_DISPLAY") + "\"";
    }
    return noDisplay(wayland, said);
  }
  if (!sdl.started) {
    return Fail("open window: initialise video: " + std::string(SDL_GetError()) +
                (said.empty() ? "" : ": " + said));
  }
  StderrKept::Pass(said);
  // Gamepads are a way to play, not a need: without them the keyboard still is.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  return {};
}

}  // namespace engine
