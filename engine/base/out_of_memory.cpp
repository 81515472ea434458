#include "engine/base/out_of_memory.h"

#include <cstdlib>
#include <ctime>
#include <new>

namespace engine {

namespace {

// The standard library keeps one new handler for the whole process, so the game's lives here.
OutOfMemoryHandler installed = nullptr;
thread_local const Making* innermost = nullptr;

[[noreturn]] void noMemory() {
  if (installed != nullptr) installed(Making::Message());
  std::_Exit(1);
}

}  // namespace

void OnOutOfMemory(OutOfMemoryHandler handler) {
  installed = handler;
  // The local time zone, read now: the log line must not need memory to be stamped later.
  tzset();
  std::set_new_handler(noMemory);
}

void RanOutOfMemory() {
  noMemory();
}

Making::Making(const char* what) : outer_(innermost) {
  std::snprintf(what_, sizeof what_, "%s", what);
  innermost = this;
}

Making::~Making() {
  innermost = outer_;
}

std::string_view Making::Message() {
  thread_local char message[256];
  int used = std::snprintf(message, sizeof message, "out of memory");
  const char* joint = " making ";
  for (const Making* m = innermost; m != nullptr; m = m->outer_) {
    if (m->what_[0] == 0) continue;
    const std::size_t left = sizeof message - static_cast<std::size_t>(used);
    const int n = std::snprintf(message + used, left, "%s%s", joint, m->what_);
    if (n < 0 || static_cast<std::size_t>(n) >= left) break;
    used += n;
    joint = " for ";
  }
  return {message, static_cast<std::size_t>(used)};
}

}  // namespace engine
