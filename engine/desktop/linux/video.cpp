#include "engine/desktop/system.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/base/notice.h"
#include "engine/base/out_of_memory.h"
#include "engine/desktop/linux/start_watch.h"
#include "engine/desktop/linux/wayland_decorations.h"
#include "engine/desktop/linux/wayland_probe.h"
#include "engine/desktop/linux/x11_connect.h"
#include "engine/desktop/system.h"

namespace engine {

namespace {

bool userChoseDriver() {
  return !EnvOr("SDL_VIDEODRIVER").empty();
}

// Why the Wayland display that WAYLAND_DISPLAY names cannot be used: none is named, it is not
// there, or what is there is no compositor that answers. Empty when one answered.
std::string waylandUnanswered() {
  const std::string name = EnvOr("WAYLAND_DISPLAY");
  if (name.empty()) return "WAYLAND_DISPLAY is not set";
  std::string path = name;
  if (!name.starts_with('/')) {
    const std::string dir = EnvOr("XDG_RUNTIME_DIR");
    if (!dir.starts_with('/')) {
      return "Wayland display \"" + name + "\" is looked for in XDG_RUNTIME_DIR, which is " +
             (dir.empty() ? "not set" : "not an absolute path");
    }
    path = dir + "/" + name;
  }
  struct stat st = {};
  if (stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
    return "cannot connect to Wayland display \"" + path + "\"";
  }
  return WaylandUnanswered(path, name, DisplayAnswerSeconds);
}

// With no display to reach, SDL quietly falls back to drivers that show nothing; SDL's
// Wayland driver crashes where no compositor is behind the socket; and either waits for ever
// on a display that does not answer. So, when the user chose no driver, SDL is given X when
// its display `answer`ed, else Wayland when a compositor answers, else no driver at all. Gives
// why there is none: X's reason, and Wayland's when one is named.
std::string chooseDriver(const XDisplayAnswer& answer) {
  const std::string& x = answer.Unanswered();
  if (x.empty()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return "";
  }
  const std::string wayland = waylandUnanswered();
  if (wayland.empty()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    return "";
  }
  return EnvOr("WAYLAND_DISPLAY").empty() ? x : x + "; " + wayland;
}

// The display that the driver the user chose connects to, in words.
std::string chosenDisplay() {
  const std::string driver = EnvOr("SDL_VIDEODRIVER");
  if (driver == "x11") return "X display \"" + EnvOr("DISPLAY") + "\"";
  if (driver == "wayland") return "Wayland display \"" + EnvOr("WAYLAND_DISPLAY") + "\"";
  return "the display of video driver \"" + driver + "\"";
}

// Why SDL's Wayland driver cannot draw a window, "" when it can. SDL 2.26 makes every Wayland
// window an EGL one, even for the CPU's pixels, and every way of showing them there goes
// through EGL: without it (no Mesa driver, or one that does not load) no window can show. The
// library is loaded here as the first window would load it, and kept by `sdl` for the windows.
std::string waylandCannotDraw(SdlSession& sdl) {
  StderrKept kept;
  sdl.glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
  const std::string why = SDL_GetError();
  const std::string said = kept.Restore();
  if (sdl.glLoaded) return "";
  return "SDL draws its windows on Wayland display \"" + EnvOr("WAYLAND_DISPLAY") +
         "\" through EGL, which does not start: " + (why.empty() ? "SDL gave no reason" : why) +
         (said.empty() ? "" : ": " + said);
}

// SDL's video started on the driver that its hint or SDL_VIDEODRIVER names, which the display
// it reaches answered (`asked`) or has yet to answer. What libraries said meanwhile goes into
// the error, or, when video started, into a notice of its own.
Status initVideo(SdlSession& sdl, bool asked) {
  // Xlib prints why an X server refused the connection, Wayland's library why it found no
  // compositor: their words go into the log line instead.
  StderrKept kept;
  {
    // The display the user's driver reaches has not been asked yet: it gets the same deadline.
    std::optional<Deadline> deadline;
    if (!asked) {
      deadline.emplace(DisplayAnswerSeconds, "open window: " + chosenDisplay() +
                                                 " did not answer within " +
                                                 std::to_string(DisplayAnswerSeconds) + " s");
    }
    sdl.started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  const std::string said = kept.Restore();
  if (!sdl.started) {
    const std::string why = SDL_GetError();
    // SDL says so when an allocation of its own fails, but not when Xlib's do: a driver that is
    // "not available" on a display that answered moments ago may be memory running out.
    if (why == "Out of memory" || !RoomToConnect()) {
      const Making making("a connection to the display");
      RanOutOfMemory();
    }
    if (const std::string fds = FileDescriptorsShort(); !fds.empty()) {
      return Fail("open window: initialise video: " + fds);
    }
    return Fail("open window: initialise video: " + why + (said.empty() ? "" : ": " + said));
  }
  if (!said.empty()) Notice("initialise video: the window system's libraries said: " + said);
  return {};
}

// Where SDL_VIDEODRIVER chose Wayland and its display cannot draw (`cannot`), the game gives
// way to X when an X display answers, as XWayland does on Wayland desktops, and says so; else
// an error that says why neither can show the window.
Status giveWayToX(SdlSession& sdl, const std::string& cannot) {
  if (EnvOr("DISPLAY").empty()) return Fail("open window: initialise video: " + cannot);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  sdl.started = false;
  const XDisplayAnswer x;
  if (const std::string& none = x.Unanswered(); !none.empty()) {
    return Fail("open window: initialise video: " + cannot + "; " + none);
  }
  // Above SDL_VIDEODRIVER, which SDL would otherwise read again.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  if (Status started = initVideo(sdl, true); !started) return started;
  Notice("SDL_VIDEODRIVER chose Wayland, which cannot show the window (" + cannot +
         "); X display \"" + EnvOr("DISPLAY") + "\" shows it instead");
  return {};
}

}  // namespace

Status StartVideo(SdlSession& sdl) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The window surface goes to the window as it is, not through a GL texture, unless
  // SDL_FRAMEBUFFER_ACCELERATION says otherwise.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL's events first, whose handlers of SIGINT and SIGTERM close the game in play; until
  // video has started, those signals end the program at once.
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  const SignalsEnd signalsEnd;
  std::optional<XDisplayAnswer> x;
  if (EnvOr("SDL_VIDEODRIVER") == "wayland") {
    // Asked the same, as the driver would crash where nothing answers as it needs.
    if (const std::string none = waylandUnanswered(); !none.empty()) {
      return Fail("open window: initialise video: " + none);
    }
  } else if (!userChoseDriver()) {
    x.emplace();
    if (const std::string none = chooseDriver(*x); !none.empty()) {
      return Fail("open window: no display could be opened: " + none);
    }
  }
  // Where libdecor has no plugins, SDL asks the compositor for frames itself, and libdecor
  // says nothing. SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR still decides when set.
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver != nullptr && std::string_view(driver) == "wayland" && DecorationsLackPlugins()) {
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
  }
  if (Status started = initVideo(sdl, x.has_value()); !started) return started;
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "wayland") {
    if (const std::string cannot = waylandCannotDraw(sdl); !cannot.empty()) {
      // Chosen here, Wayland was the display left when X did not answer.
      if (x) {
        return Fail("open window: no display could be opened: " + x->Unanswered() + "; " + cannot);
      }
      if (Status gaveWay = giveWayToX(sdl, cannot); !gaveWay) return gaveWay;
    }
  }
  // Only X gives SDL a window surface of its own. Elsewhere (Wayland) the surface goes through
  // a texture, or there is none; on a machine without a GPU that is the way that plays.
  if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11") {
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }
  // SDL has its own connection now: the one that asked goes before anything more is made, as
  // Xlib cannot close a connection without memory to spare.
  x.reset();
  // Gamepads are a way to play, not a need: without them the keyboard still is.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  return {};
}

}  // namespace engine
