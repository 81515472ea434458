// What the X display offers, asked on a connection of its own before the window is made:
// whether its GL may have a GPU behind it, and a visual whose pixels the CPU can write.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// Xlib's words for its own types; the engine has a Status of its own.
#undef Status
#undef Bool

#include <bit>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/desktop/system.h"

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

bool onX() {
  return std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
}

}  // namespace

DisplayGl ProbeGpu() {
  if (!onX()) return DisplayGl::Unknown;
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

namespace {

// SDL makes its windows with a DirectColor visual of the default depth where the screen has
// one, and gives it a colour ramp as long as the visual's colour map: right where the channels
// are equally wide, wrong where they are not (3, 3 and 2 bits at depth 8, where the device
// came out pink). Whether the screen has such a visual at `depth`.
bool unevenDirectColor(Display* display, int depth) {
  XVisualInfo want{};
  want.screen = DefaultScreen(display);
  want.depth = depth;
  want.c_class = DirectColor;
  int count = 0;
  XVisualInfo* found =
      XGetVisualInfo(display, VisualScreenMask | VisualDepthMask | VisualClassMask, &want, &count);
  bool uneven = false;
  for (int i = 0; i < count; ++i) {
    const int r = std::popcount(found[i].red_mask), g = std::popcount(found[i].green_mask),
              b = std::popcount(found[i].blue_mask);
    uneven = uneven || r != g || g != b;
  }
  if (found != nullptr) XFree(found);
  return uneven;
}

}  // namespace

// Where the display's default visual has no colour masks (an 8-bit PseudoColor screen), the
// window is made with the deepest TrueColor visual it offers, unless the user chose one; where
// it is TrueColor beside a DirectColor visual whose ramp SDL gets wrong, with the default.
void PrepareCpuVisual() {
  if (!onX()) return;
  const char* chosen = std::getenv(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
  if (chosen != nullptr && *chosen != 0) return;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  Visual* v = DefaultVisual(display, DefaultScreen(display));
  if (v->c_class == TrueColor) {
    if (unevenDirectColor(display, DefaultDepth(display, DefaultScreen(display)))) {
      SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID,
                  std::to_string(XVisualIDFromVisual(v)).c_str());
    }
  } else if (v->c_class != DirectColor) {
    XVisualInfo want{};
    want.screen = DefaultScreen(display);
    want.c_class = TrueColor;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, VisualScreenMask | VisualClassMask, &want, &count);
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
