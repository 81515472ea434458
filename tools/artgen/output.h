// Writing every generated file under an output directory.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// The files writeAll makes, relative to its output directory.
std::vector<std::filesystem::path> outputFiles();

std::expected<void, std::string> writeAll(const std::filesystem::path& outDir);

}  // namespace artgen
