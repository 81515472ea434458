// The program's log line: the local date and time, a space, the message and a line feed, on
// one line whatever the message holds. Messages carry text from outside the program (the
// environment, file names, libraries), so control characters in them are written as escapes:
// a line feed as \n, an escape character as \x1b, a backslash as \\, and so on.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace engine {

// `message` as it stands in a log line: tab, line feed and carriage return as \t, \n and \r,
// a backslash as \\, other control characters (C0, DEL, and C1 written in UTF-8) and bytes
// that are not UTF-8 as \x and two hex digits; everything else as it is.
std::string Escaped(std::string_view message);

// Writes the log line for `message` at local time `now` to the file descriptor `fd`. It takes
// no memory from the heap, so it can still say that memory ran out.
void WriteLogLine(int fd, std::time_t now, std::string_view message);

}  // namespace engine
