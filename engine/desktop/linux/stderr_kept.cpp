/*
 * Points descriptor 2 itself at an in-memory file, so writes that bypass stdio are caught too,
 * then reads them back as one line.
 */
#include "engine/desktop/system.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

namespace engine {

StderrKept::StderrKept() {
  std::fflush(stderr);
  memory_ = memfd_create("stderr", MFD_CLOEXEC);
  if (memory_ < 0) return;
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0 || dup2(memory_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    close(memory_);
    saved_ = memory_ = -1;
  }
}

StderrKept::~StderrKept() {
  Restore();
}

std::string StderrKept::Restore() {
  // Makes a repeat call harmless, such as the destructor's after an explicit Restore, or one after
  // set-up failed.
  if (saved_ < 0) return "";
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  std::string written;
  char buf[4096];
  for (off_t at = 0;;) {
    // Reads by explicit offset, as the writes left the shared file position at the end.
    const ssize_t n = pread(memory_, buf, sizeof buf, at);
    if (n <= 0) break;
    written.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  close(memory_);
  memory_ = -1;
  std::string lines;
  std::istringstream in(written);
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find_first_not_of(" \t\r");
    // Blank lines add no separator: " a\n\nb " gives "a; b".
    if (first == std::string::npos) continue;
    const auto last = line.find_last_not_of(" \t\r");
    if (!lines.empty()) lines += "; ";
    lines += line.substr(first, last - first + 1);
  }
  return lines;
}

}  // namespace engine
