// Running out of memory: the message names what was being made, innermost first, and an
// allocation that finds no memory ends the process through the handler, never by an abort.
#include "engine/base/out_of_memory.h"

#include <gtest/gtest.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <string>
#include <vector>

namespace {

TEST(OutOfMemory, TheMessageSaysWhatWasBeingMadeAndWhatFor) {
  EXPECT_EQ(engine::Making::Message(), "out of memory");
  const engine::Making game("the game");
  EXPECT_EQ(engine::Making::Message(), "out of memory making the game");
  {
    const engine::Making image("an image of %d x %d pixels", 1200, 896);
    EXPECT_EQ(engine::Making::Message(),
              "out of memory making an image of 1200 x 896 pixels for the game");
  }
  EXPECT_EQ(engine::Making::Message(), "out of memory making the game");
  // What does not fit is left out, never written past its room.
  const std::string longName(200, 'x');
  const engine::Making big(longName.c_str());
  EXPECT_LT(engine::Making::Message().size(), 256u);
  EXPECT_TRUE(engine::Making::Message().starts_with("out of memory making xxx"));
}

// The browser build's GoogleTest has no death tests.
#if GTEST_HAS_DEATH_TEST
[[noreturn]] void sayAndEnd(std::string_view message) {
  const std::string line = std::string(message) + "\n";
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, line.data(), line.size());
  _exit(1);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

TEST(OutOfMemoryDeathTest, AnAllocationThatFindsNoMemoryEndsThroughTheHandler) {
  if (Sanitized) GTEST_SKIP() << "the sanitizers' allocator reports the failure itself";
  EXPECT_EXIT(
      {
        engine::OnOutOfMemory(sayAndEnd);
#ifdef _WIN32
        // A job object's memory limit is not kept to under wine: pieces larger than any
        // address space run out instead.
        constexpr std::size_t Piece = std::size_t{1} << 60;
#else
        // Room for what the process holds and little more.
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = 1ull << 30;
        setrlimit(RLIMIT_AS, &limit);
        constexpr std::size_t Piece = std::size_t{1} << 30;
#endif
        const engine::Making making("a test's %d pieces", 4);
        std::vector<std::vector<char>> pieces;
        for (int i = 0; i < 4; ++i) pieces.emplace_back(Piece);
      },
      // Windows' standard error, in text mode, ends its lines with a carriage return too.
      ::testing::ExitedWithCode(1), "^out of memory making a test's 4 pieces\r?\n$");
}
#endif

}  // namespace
