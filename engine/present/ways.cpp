/*
 * Turns SDL's two variables and the display's GL answer into the order in which ways are tried.
 * The render driver is looked at first, then the framebuffer variable, and the display counts only
 * when both are empty. WindowForGl reads the finished order.
 */
#include "engine/present/ways.h"

namespace engine {

namespace {

using enum PresentWay;

}  // namespace

// Only the start of the name is compared, so "opengles2" passes as well as "opengl"; "software"
// does not.
bool PresentWays::WindowForGl() const {
  return !order.empty() && order.front() == Renderer &&
         std::string_view(renderer).starts_with("opengl");
}

PresentWays ChoosePresentWays(std::string_view renderDriver,
                              std::string_view framebufferAcceleration, DisplayGl gl) {
  if (!renderDriver.empty()) {
    // The false lets a driver that the user named run even on a software rasteriser.
    return {{Renderer, XPixmap, WindowSurface},
            std::string(renderDriver),
            false,
            "SDL_RENDER_DRIVER chose the renderer",
            true};
  }
  if (!framebufferAcceleration.empty()) {
    return {{WindowSurface, XPixmap, SoftwareRenderer},
            "",
            false,
            "SDL_FRAMEBUFFER_ACCELERATION chose SDL's window surface",
            true};
  }
  switch (gl) {
    case DisplayGl::Software:
      return {{XPixmap, WindowSurface, SoftwareRenderer},
              "",
              false,
              "the X display draws GL in software"};
    case DisplayGl::MaybeHardware:
      return {{Renderer, XPixmap, WindowSurface, SoftwareRenderer},
              "opengl",
              true,
              "the X display may have a GPU"};
    case DisplayGl::Unknown:
      break;
  }
  // XPixmap is left out, as there is no X server to keep it.
  return {
      {Renderer, WindowSurface, SoftwareRenderer}, "opengl", true, "the window system is not X"};
}

const char* PresentWayName(PresentWay way) {
  switch (way) {
    case Renderer:
      return "SDL's renderer";
    case XPixmap:
      return "the X server's pixmap";
    case WindowSurface:
      return "SDL's window surface";
    case SoftwareRenderer:
      break;
  }
  return "SDL's software renderer";
}

bool IsSoftwareRasterizer(std::string_view glRenderer) {
  // Matched anywhere in the string, in this exact case.
  for (const std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (glRenderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace engine
