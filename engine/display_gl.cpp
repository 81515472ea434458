// Asking the X server what its GL can be, from the extensions it offers, before any GL driver
// is loaded: loading one costs tens of milliseconds and tens of megabytes.
#include <X11/Xlib.h>

#include <cstdlib>
#include <string_view>

#include "engine/present_path.h"

namespace engine {

namespace {

bool envSaysSoftware() {
  const char* always = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (always != nullptr && *always != 0 && std::string_view(always) != "0" &&
      std::string_view(always) != "false") {
    return true;
  }
  const char* gallium = std::getenv("GALLIUM_DRIVER");
  return gallium != nullptr && IsSoftwareRasterizer(gallium);
}

}  // namespace

DisplayGl ProbeDisplayGl() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return DisplayGl::Unknown;
  const auto has = [display](const char* name) {
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(display, name, &opcode, &event, &error) != 0;
  };
  // Without direct rendering (Xvfb, Xvnc, xrdp, a remote display) Mesa draws in software;
  // NVIDIA's own driver offers NV-GLX instead of DRI.
  const bool direct = has("DRI3") || has("DRI2") || has("NV-GLX");
  const bool glx = has("GLX");
  XCloseDisplay(display);
  return glx && direct && !envSaysSoftware() ? DisplayGl::MaybeHardware : DisplayGl::Software;
}

}  // namespace engine
