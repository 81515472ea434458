// The desktop's content scale: how many device pixels a device-independent pixel takes. On
// X11 it is the Xft.dpi resource over 96, and 1 where the desktop sets none; on Windows the
// monitor's DPI over 96.
#pragma once

#include <string_view>

namespace engine {

// The scale that a resource database in the X resource file syntax asks for.
double ContentScaleFromResources(std::string_view resources);

// The scale of the X display named by DISPLAY; 1 when it cannot be reached.
double DesktopContentScale();

}  // namespace engine
