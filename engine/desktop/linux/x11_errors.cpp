#include "engine/desktop/linux/x11_errors.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/out_of_memory.h"
#include "engine/desktop/linux/x11_connect.h"
#include "engine/desktop/system.h"

namespace engine {

namespace {

// Xlib keeps one such handler for the whole process, so the game's has to live here too.
DisplayLostHandler installed = nullptr;
int expecting = 0;                 // RefusalsNoted alive
unsigned long protocolErrors = 0;  // protocol errors noted while expected
Uint32 gameWindow = 0;             // SDL's id of the window the game shows itself in, if any

[[noreturn]] void endWith(std::string why) {
  EndForDisplay(Error{std::move(why), nullptr});
}

int ConnectionBroken(Display* display) {
  // Xlib gives up on a connection when an allocation of its own fails, and says it broke.
  if (!RoomToConnect()) RanOutOfMemory();
  const char* name = display != nullptr ? DisplayString(display) : nullptr;
  std::string why = "display lost: the connection to X display \"";
  why += name != nullptr ? name : "";
  why += "\" broke";
  endWith(std::move(why));
}

// The name of an extension's major opcode. A handler may not send requests on the connection
// that failed, so it asks on a connection of its own.
std::string extensionName(const char* displayName, int major) {
  Display* other = XOpenDisplay(displayName);
  if (other == nullptr) return "";
  std::string found;
  int count = 0;
  char** names = XListExtensions(other, &count);
  for (int i = 0; i < count && found.empty(); ++i) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(other, names[i], &opcode, &event, &error) && opcode == major) {
      found = names[i];
    }
  }
  if (names != nullptr) XFreeExtensionList(names);
  XCloseDisplay(other);
  return found;
}

// The failed request by name, as Xlib's error database knows it: "X_ChangeProperty", or an
// extension's "X_GLXCreateContext"; else the extension and its request number.
std::string requestName(Display* display, const XErrorEvent& e) {
  char text[256] = "";
  const int major = e.request_code, minor = e.minor_code;
  if (major < 128) {
    XGetErrorDatabaseText(display, "XRequest", std::to_string(major).c_str(), "", text,
                          sizeof text);
    return *text ? std::string(text) : "core request " + std::to_string(major);
  }
  const std::string extension = extensionName(DisplayString(display), major);
  if (extension.empty()) {
    return "request " + std::to_string(major) + "." + std::to_string(minor);
  }
  const std::string key = extension + "." + std::to_string(minor);
  XGetErrorDatabaseText(display, "XRequest", key.c_str(), "", text, sizeof text);
  if (*text) return std::string(text) + " (" + extension + ")";
  return extension + " request " + std::to_string(minor);
}

// The X window behind SDL's window `id`, 0 when there is none. Asked when needed: SDL makes
// the X window again when a renderer needs another kind.
::Window xWindowOf(Uint32 id) {
  SDL_Window* window = id != 0 ? SDL_GetWindowFromID(id) : nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return 0;
  }
  return info.info.x11.window;
}

int ProtocolError(Display* display, XErrorEvent* e) {
  if (expecting > 0) {
    ++protocolErrors;
    return 0;
  }
  // The game never destroys its window while it runs: if the server says the window does not
  // exist, some other program destroyed it.
  const ::Window mine = xWindowOf(gameWindow);
  if ((e->error_code == BadWindow || e->error_code == BadDrawable) && mine != 0 &&
      e->resourceid == mine) {
    endWith("display lost: another program destroyed the window");
  }
  char text[256] = "";
  XGetErrorText(display, e->error_code, text, sizeof text);
  endWith("display error: " + requestName(display, *e) + " failed: " + text);
}

}  // namespace

void EndForDisplay(const Error& why) {
  if (installed != nullptr) installed(why);
  std::_Exit(1);
}

void OnDisplayLost(DisplayLostHandler handler) {
  installed = handler;
  XSetIOErrorHandler(ConnectionBroken);
  XSetErrorHandler(ProtocolError);
}

void WatchWindow(SDL_Window* window) {
  gameWindow = SDL_GetWindowID(window);
}

using ErrorHandler = int (*)(Display*, XErrorEvent*);

RefusalsNoted::RefusalsNoted()
    : seenBefore_(protocolErrors),
      previous_(reinterpret_cast<void*>(XSetErrorHandler(ProtocolError))) {
  ++expecting;
}

RefusalsNoted::~RefusalsNoted() {
  --expecting;
  XSetErrorHandler(reinterpret_cast<ErrorHandler>(previous_));
}

bool RefusalsNoted::Seen() const {
  return protocolErrors != seenBefore_;
}

}  // namespace engine
