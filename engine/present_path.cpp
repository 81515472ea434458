/*
 * Picks how frames reach the window from two SDL settings and the display's GL, the first
 * non-empty setting winning, and recognises software GL renderers by name.
 */
#include "engine/present_path.h"

namespace engine {

PresentPath ChoosePresentPath(std::string_view renderDriver,
                              std::string_view framebufferAcceleration, DisplayGl gl) {
  if (!renderDriver.empty()) return {true, renderDriver.starts_with("opengl"), false};
  if (!framebufferAcceleration.empty()) return {};
  if (gl == DisplayGl::Software) return {false, false, false, true};
  return {true, true, true, gl == DisplayGl::MaybeHardware};
}

bool IsSoftwareRasterizer(std::string_view glRenderer) {
  for (const std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    // Matches anywhere in the string, with case counting.
    if (glRenderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace engine
