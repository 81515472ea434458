// The pictures and the text face, loaded once at start from the bundle compiled into the
// program and shared read-only by all drawing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/base/error.h"
#include "engine/pixels/image.h"
#include "engine/text/font.h"

namespace engine {
class FileSystem;
}

namespace pomalune {

struct Assets {
  engine::Image Bg;                     // the device artwork, 1184 x 880
  engine::Image Scooter;                // the player's sprite
  std::array<engine::Image, 4> Rabbit;  // the rabbit's animation frames 0 to 3
  engine::Face HudFont;                 // the face of all text, size 8
};

// Parses the built-in font, then loads the pictures in order, stopping at the first failure.
engine::Result<Assets> LoadAssets(const engine::FileSystem& assetsFS);
// The same with other font data in place of the built-in font.
engine::Result<Assets> LoadAssets(const engine::FileSystem& assetsFS,
                                  std::span<const std::uint8_t> font);
// The pictures and the font compiled into the program (builtin/).
engine::Result<Assets> LoadBuiltInAssets();

// Decodes the PNG at `name` in the bundle into an engine image; the file is closed once
// whatever the outcome.
engine::Result<engine::Image> loadImage(const engine::FileSystem& assetsFS, std::string_view name);

}  // namespace pomalune
