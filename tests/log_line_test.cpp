// The log line stays one line whatever its message holds: control characters from the
// environment, file names or libraries are written as escapes.
#include "engine/base/log_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

#ifdef _WIN32
// Windows makes a pipe with the size of its buffer, room here for the longest line written
// before it is read, and in binary mode, so that a line feed stays one byte.
int pipe(int fds[2]) {
  return _pipe(fds, 1 << 16, _O_BINARY);
}
#endif

TEST(LogLine, EscapesControlsAndWhatIsNotUtf8) {
  struct Case {
    const char* name;
    std::string message, shown;
  };
  const Case cases[] = {
      {"plain", "open assets/x.png: file does not exist", "open assets/x.png: file does not exist"},
      {"lineFeedAndForgedStamp", "evil\n2099/01/01 00:00:00 forged",
       "evil\\n2099/01/01 00:00:00 forged"},
      {"terminalEscape", "red\x1b[31m", "red\\x1b[31m"},
      {"tabAndCarriageReturn", "a\tb\rc", "a\\tb\\rc"},
      {"otherControlsAndDel", std::string("\x01\x7f\0z", 4), "\\x01\\x7f\\x00z"},
      {"backslashStaysTellable", "a\\nb", "a\\\\nb"},
      {"utf8Kept", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x87",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x87"},
      {"c1ControlInUtf8",
       "\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},
      {"strayContinuationByte",
       "\x9b"
       "31m",
       "\\x9b31m"},
      {"truncatedSequence", "\xe2\x82", "\\xe2\\x82"},
      {"overlongSlash", "\xc0\xaf", "\\xc0\\xaf"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"pastTheLastCharacter", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::Escaped(c.message), c.shown);
  }
}

// What WriteLogLine writes for `message`, read back through a pipe.
std::string written(const std::string& message) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  engine::WriteLogLine(fds[1], 0, message);
  close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  return out;
}

TEST(LogLine, IsTheStampTheEscapedMessageAndOneLineFeed) {
  // Longer than the writer's buffer, and longer again once escaped.
  std::string message = "display \"";
  for (int i = 0; i < 700; ++i) message += "\n\x1b";
  message += "\"";
  const std::string line = written(message);
  const std::string stamp = "dddd/dd/dd dd:dd:dd ";
  ASSERT_GT(line.size(), stamp.size());
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    if (stamp[i] == 'd') {
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[i]))) << line.substr(0, 20);
    } else {
      EXPECT_EQ(line[i], stamp[i]) << line.substr(0, 20);
    }
  }
  EXPECT_EQ(line.substr(stamp.size()), engine::Escaped(message) + "\n");
  EXPECT_EQ(line.find('\n'), line.size() - 1);
}

}  // namespace
