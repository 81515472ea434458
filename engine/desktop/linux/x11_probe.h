// Asking the X display what it offers before the window is made, on a connection of its own:
// whether its GL may have a GPU behind it, and a visual whose pixels the CPU can write.
#pragma once

#include "engine/present/ways.h"

namespace engine {

// Asks the X display named by DISPLAY, without loading a GL driver: loading one costs tens of
// milliseconds and tens of megabytes.
DisplayGl ProbeDisplayGl();

// Where the display's default visual has no colour masks (an 8-bit PseudoColor screen), has
// the window made with the deepest TrueColor visual it offers, unless the user chose one.
void PreferTrueColorVisual();

}  // namespace engine
