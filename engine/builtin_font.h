// The text font compiled into the program: the TrueType data of Liberation Sans Bold.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

// The font file's bytes, in static storage for the life of the process.
std::span<const std::uint8_t> BuiltInFont();

}  // namespace engine
