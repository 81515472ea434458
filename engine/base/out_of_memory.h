// Memory running out is a fault the game cannot carry on from: none of its rules or drawing
// can fail, and nothing in it unwinds. Instead the process says what it was making and ends.
#pragma once

#include <cstdio>
#include <string_view>

namespace engine {

// Called once, on the thread whose allocation failed, with "out of memory making " and what
// was being made. It must end the process; if it returns, the process ends with status 1.
using OutOfMemoryHandler = void (*)(std::string_view message);

// Installs `handler` for every allocation of the process through the standard library that
// finds no memory. Only the latest handler is kept.
void OnOutOfMemory(OutOfMemoryHandler handler);

// Ends the process as an allocation that finds no memory does, through the installed handler:
// for the allocations of libraries that the engine makes for them, and for a library that
// says it found no memory, which otherwise would report it as some other fault.
[[noreturn]] void RanOutOfMemory();

// While one lives, its thread is making `what`: "an image of 1200 x 896 pixels". Within
// another, it says what it is for: "... pixels for the assets". It takes no memory from the
// heap.
class Making {
 public:
  explicit Making(const char* what);
  template <class... Args>
  explicit Making(const char* format, Args... args) : Making("") {
    std::snprintf(what_, sizeof what_, format, args...);
  }
  ~Making();
  Making(const Making&) = delete;
  Making& operator=(const Making&) = delete;

  // The message for an allocation that fails now, in a buffer of the thread's own.
  static std::string_view Message();

 private:
  char what_[64];
  const Making* outer_;
};

}  // namespace engine
