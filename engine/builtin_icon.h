// The window's icon compiled into the program: the 64 x 64 picture of the desktop icons in
// data/icons/, so the window and the menu show the same artwork.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

// The PNG file's bytes, in static storage for the life of the process.
std::span<const std::uint8_t> BuiltInIcon();

}  // namespace engine
