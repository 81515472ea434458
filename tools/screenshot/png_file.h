// PNG files on disk for the tools and the golden-picture tests: engine images written out
// and read back. The game itself never writes a file.
#pragma once

#include <string>

#include "engine/base/error.h"
#include "engine/pixels/image.h"

namespace pomalune::tools {

// Writes `img` as 8-bit RGBA with straight alpha.
engine::Status WritePng(const std::string& path, const engine::Image& img);

// Reads any PNG into a premultiplied engine image.
engine::Result<engine::Image> ReadPng(const std::string& path);

}  // namespace pomalune::tools
