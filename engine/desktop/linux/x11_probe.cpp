#include "engine/desktop/linux/x11_probe.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>
#include <string_view>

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

void PreferTrueColorVisual() {
  const char* chosen = std::getenv(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
  if (chosen != nullptr && *chosen != 0) return;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  const Visual* v = DefaultVisual(display, DefaultScreen(display));
  if (v->c_class != TrueColor && v->c_class != DirectColor) {
    XVisualInfo want{};
    want.screen = DefaultScreen(display);
    want.c_class = TrueColor;
    int count = 0;
    XVisualInfo* found =
        XGetVisualInfo(display, VisualScreenMask | VisualClassMask, &want, &count);
    const XVisualInfo* best = nullptr;
    for (int i = 0; i < count; ++i) {
      if (best == nullptr || found[i].depth > best->depth) best = &found[i];
    }
    if (best != nullptr) {
      SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(best->visualid).c_str());
    }
    if (found != nullptr) XFree(found);
  }
  XCloseDisplay(display);
}

}  // namespace engine
