// What the program carries inside itself: the asset bundle, the text font and the window's
// icon, generated at build time by builtin/CMakeLists.txt and in static storage for the life
// of the process.
#pragma once

#include <cstdint>
#include <span>

#include "engine/base/bundle.h"

namespace pomalune {

// The project's "assets/" directory (or the one POMALUNE_ASSETS_DIR names) as a file tree.
engine::MemoryFS BuiltInAssets();

// The TrueType data of Liberation Sans Bold, from Debian's fonts-liberation2.
std::span<const std::uint8_t> BuiltInFont();

// The 64 x 64 picture of the desktop icons in data/icons/, so that the window and the menu
// show the same artwork.
std::span<const std::uint8_t> BuiltInIcon();

}  // namespace pomalune
