// A short session of the shipped game under valgrind's memcheck: the title, a game with a
// turn of the handlebars, and a close. Not one invalid read or write, use of an uninitialised
// value or bad free may happen on the way; memory still held at exit is not looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/window/game_session.h"

namespace {

using namespace xtest;

constexpr int ErrorStatus = 99;  // valgrind's exit status when it found errors

TEST(Valgrind, ATitleAGameAndACloseTouchNoBadMemory) {
  const std::string log = (std::filesystem::temp_directory_path() /
                           ("pomalune-valgrind-" + std::to_string(getpid()) + ".log"))
                              .string();
  // Everything runs some thirty times slower: minutes are allowed where seconds would do.
  Pomalune p({},
             {"/usr/bin/valgrind", "--error-exitcode=" + std::to_string(ErrorStatus),
              "--leak-check=no", "--num-callers=30", "--suppressions=" POMALUNE_VALGRIND_SUPP,
              "--log-file=" + log, POMALUNE_BINARY},
             120);
  ASSERT_NE(p.Window(), "");
  EXPECT_TRUE(p.WaitFor([](const engine::Image& img) { return img.w == 1200; }, 120));
  p.Start();
  EXPECT_TRUE(p.WaitFor(showsLane(2), 120));
  EXPECT_TRUE(Steer(p, {"Right"}, 3, 120));
  EXPECT_EQ(p.Close(), 0);
  const auto status = p.game.Wait(120);
  std::ifstream in(log);
  std::ostringstream report;
  report << in.rdbuf();
  EXPECT_EQ(status, 0) << report.str();
  EXPECT_EQ(p.game.Stdout(), "");
  EXPECT_EQ(p.game.Stderr(), "");
  std::error_code ignored;
  std::filesystem::remove(log, ignored);
}

}  // namespace
