// The in-memory file tree: files are byte ranges that outlive the tree, read front to back.
#include "engine/base/bundle.h"

#include <algorithm>
#include <cstring>

namespace engine {

MemoryFile::MemoryFile(std::string path, std::span<const std::uint8_t> bytes)
    : path_(std::move(path)), bytes_(bytes) {}

Result<std::size_t> MemoryFile::Read(std::span<std::uint8_t> into) {
  if (closed_) return Fail("read " + path_ + ": file already closed");
  // pos_ never passes the size, so the subtraction cannot wrap: 10 bytes with pos_ at 8 and room
  // for 4 give 2, then 0.
  const std::size_t n = std::min(into.size(), bytes_.size() - pos_);
  // An empty span may hold a null pointer, which memcpy must not get even for zero bytes.
  if (n > 0) std::memcpy(into.data(), bytes_.data() + pos_, n);
  pos_ += n;
  return n;
}

void MemoryFS::Add(std::string path, std::span<const std::uint8_t> bytes) {
  files_.insert_or_assign(std::move(path), bytes);
}

Result<std::unique_ptr<File>> MemoryFS::Open(std::string_view path) const {
  auto it = files_.find(path);
  if (it == files_.end()) return Fail("open " + std::string(path) + ": file does not exist");
  // Each call starts a new reader at position 0, so opens of one path don't disturb each other.
  return std::make_unique<MemoryFile>(it->first, it->second);
}

}  // namespace engine
