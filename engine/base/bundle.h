// Read-only file trees opened by exact path: the asset bundle compiled into the program, or
// one that a test builds in memory.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/error.h"

namespace engine {

// An open file: read from start to end, then closed once.
class File {
 public:
  virtual ~File() = default;
  // Copies up to into.size() bytes from the current position; 0 at the end. Reading a closed
  // file is an error.
  virtual Result<std::size_t> Read(std::span<std::uint8_t> into) = 0;
  // Ends the use of the file; closing it again does nothing.
  virtual void Close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens `path` (relative, slash-separated, case-sensitive). A path that is not in the tree
  // gives "open PATH: file does not exist".
  virtual Result<std::unique_ptr<File>> Open(std::string_view path) const = 0;
};

// Bytes in memory that outlive it, read as a file named `path`.
class MemoryFile : public File {
 public:
  MemoryFile(std::string path, std::span<const std::uint8_t> bytes);
  Result<std::size_t> Read(std::span<std::uint8_t> into) override;
  void Close() override { closed_ = true; }

 private:
  std::string path_;
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool closed_ = false;
};

// A tree whose files are byte ranges in memory that outlive it.
class MemoryFS : public FileSystem {
 public:
  // Adds or replaces the file at `path`.
  void Add(std::string path, std::span<const std::uint8_t> bytes);
  Result<std::unique_ptr<File>> Open(std::string_view path) const override;

 private:
  std::map<std::string, std::span<const std::uint8_t>, std::less<>> files_;
};

}  // namespace engine
