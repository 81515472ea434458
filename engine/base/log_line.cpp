#include "engine/base/log_line.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace engine {

namespace {

// The length of the UTF-8 sequence at the start of `s` that is a printable character, 0 when
// its first byte must be escaped: a C0 or C1 control, DEL, a backslash or a byte that does not
// begin a well-formed sequence.
std::size_t printableLength(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t c = b(0);
  if (c < 0x20 || c == 0x7f || c == '\\') return 0;
  if (c < 0x80) return 1;
  std::size_t n = 0;
  std::uint8_t lo = 0x80, hi = 0xbf;  // the second byte's range, narrowed for some leads
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2;
    if (c == 0xc2) lo = 0xa0;  // U+0080 to U+009F are the C1 controls
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3;
    if (c == 0xe0) lo = 0xa0;  // no overlong forms
    if (c == 0xed) hi = 0x9f;  // no surrogates
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4;
    if (c == 0xf0) lo = 0x90;
    if (c == 0xf4) hi = 0x8f;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if (b(i) < 0x80 || b(i) > 0xbf) return 0;
  }
  return n;
}

// Hands `message` escaped to `put`, a piece at a time.
template <class Put>
void escape(std::string_view message, Put put) {
  static constexpr char Hex[] = "0123456789abcdef";
  while (!message.empty()) {
    if (const std::size_t n = printableLength(message); n > 0) {
      put(message.substr(0, n));
      message.remove_prefix(n);
      continue;
    }
    const auto c = static_cast<std::uint8_t>(message.front());
    message.remove_prefix(1);
    switch (c) {
      case '\t':
        put("\\t");
        break;
      case '\n':
        put("\\n");
        break;
      case '\r':
        put("\\r");
        break;
      case '\\':
        put("\\\\");
        break;
      default: {
        const char code[] = {'\\', 'x', Hex[c >> 4], Hex[c & 15]};
        put(std::string_view(code, sizeof code));
      }
    }
  }
}

// A line put together in a fixed buffer and written whenever it fills.
class LineWriter {
 public:
  explicit LineWriter(int fd) : fd_(fd) {}
  void Put(std::string_view s) {
    for (char c : s) {
      if (used_ == buffer_.size()) Flush();
      buffer_[used_++] = c;
    }
  }
  void Flush() {
    std::size_t done = 0;
    while (done < used_) {
      const ssize_t n = write(fd_, buffer_.data() + done, used_ - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // nowhere left to say it
      done += static_cast<std::size_t>(n);
    }
    used_ = 0;
  }

 private:
  int fd_;
  std::array<char, 1024> buffer_{};
  std::size_t used_ = 0;
};

}  // namespace

std::string Escaped(std::string_view message) {
  std::string out;
  escape(message, [&out](std::string_view piece) { out += piece; });
  return out;
}

void WriteLogLine(int fd, std::time_t now, std::string_view message) {
  std::tm local{};
  char stamp[32] = "0000/00/00 00:00:00";
  if (localtime_r(&now, &local) != nullptr) {
    std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
  }
  LineWriter line(fd);
  line.Put(stamp);
  line.Put(" ");
  escape(message, [&line](std::string_view piece) { line.Put(piece); });
  line.Put("\n");
  line.Flush();
}

}  // namespace engine
