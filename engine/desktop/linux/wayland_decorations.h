// Whether the library that SDL's Wayland driver draws window frames with can draw any: asked
// before SDL starts on Wayland, as the library says on standard error when it cannot.
#pragma once

namespace engine {

// True when libdecor is installed without a plugin to draw frames with (Debian installs its
// plugins only as recommended packages): SDL would use it all the same, and it would print
// that it found none and draws no frames. False when it has one, or is not installed at all.
bool DecorationsLackPlugins();

}  // namespace engine
