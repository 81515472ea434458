// Writing every generated file under an output directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/error.h"

namespace artgen {

// The files writeAll makes, relative to its output directory.
std::vector<std::filesystem::path> outputFiles();

engine::Result<void, std::string> writeAll(const std::filesystem::path& outDir);

}  // namespace artgen
