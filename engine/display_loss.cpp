#include "engine/display_loss.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

namespace engine {

namespace {

// Xlib keeps one such handler for the whole process, so the game's has to live here too.
DisplayLostHandler installed = nullptr;

int ConnectionBroken(Display* display) {
  const char* name = display != nullptr ? DisplayString(display) : nullptr;
  std::string why = "display lost: the connection to X display \"";
  why += name != nullptr ? name : "";
  why += "\" broke";
  if (installed != nullptr) installed(Error{std::move(why), nullptr});
  std::_Exit(1);
}

}  // namespace

void OnDisplayLost(DisplayLostHandler handler) {
  installed = handler;
  XSetIOErrorHandler(ConnectionBroken);
}

}  // namespace engine
