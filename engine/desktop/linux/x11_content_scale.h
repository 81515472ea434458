// The content scale on X11: the Xft.dpi resource over 96, and 1 where the desktop sets none.
#pragma once

#include <string_view>

namespace engine {

// The scale that a resource database in the X resource file syntax asks for.
double ContentScaleFromResources(std::string_view resources);

}  // namespace engine
