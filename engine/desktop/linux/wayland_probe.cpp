// The round trip is spoken on the socket directly, in the Wayland wire format: each message a
// header of two 32-bit words in the machine's byte order (the object, then the message's size
// in bytes in the high half and its opcode in the low half) and its arguments.
#include "engine/desktop/linux/wayland_probe.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// The ids of the objects the round trip makes, and the opcodes it uses.
constexpr std::uint32_t DisplayId = 1;  // wl_display, there from the start
constexpr std::uint32_t RegistryId = 2;
constexpr std::uint32_t CallbackId = 3;
constexpr std::uint32_t SyncOpcode = 0;         // wl_display.sync(callback)
constexpr std::uint32_t GetRegistryOpcode = 1;  // wl_display.get_registry(registry)
constexpr std::uint32_t DoneOpcode = 0;         // wl_callback.done(data)
constexpr std::uint32_t GlobalOpcode = 0;       // wl_registry.global(name, interface, version)
constexpr std::size_t HeaderBytes = 8;
constexpr std::size_t MostMessageBytes = 4096;  // the protocol's limit on a message

// A file descriptor closed when it goes.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

void put(std::vector<std::uint8_t>& out, std::uint32_t word) {
  const std::size_t at = out.size();
  out.resize(at + 4);
  std::memcpy(out.data() + at, &word, 4);
}

std::uint32_t word(const std::uint8_t* at) {
  std::uint32_t w;
  std::memcpy(&w, at, 4);
  return w;
}

// Waits for `events` on `fd` until `end`; false when the time is up.
bool await(int fd, short events, std::chrono::steady_clock::time_point end) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, static_cast<int>(left.count()) + 1);
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return true;  // the read or write that follows says why
  }
}

// The interface that a wl_registry.global message of `size` bytes at `at` names: its
// arguments a number, the interface as a string (its length with the NUL, then its bytes
// padded to whole words) and a version. "" for one that is not well formed.
std::string globalInterface(const std::uint8_t* at, std::size_t size) {
  if (size < HeaderBytes + 12) return "";
  const std::size_t length = word(at + HeaderBytes + 4);
  if (length == 0 || length > size - HeaderBytes - 12) return "";
  const char* text = reinterpret_cast<const char*>(at + HeaderBytes + 8);
  if (text[length - 1] != 0) return "";
  return std::string(text, length - 1);
}

// What SDL's Wayland driver takes for granted: it crashes on a compositor without a seat
// (weston headless), and draws nothing without a surface, shared memory or a desktop shell.
constexpr const char* NeededGlobals[] = {"wl_compositor", "wl_shm", "wl_seat", "xdg_wm_base"};

// Those of NeededGlobals that `offered` lacks, joined by ", ".
std::string missingGlobals(const std::vector<std::string>& offered) {
  std::string missing;
  for (const char* need : NeededGlobals) {
    if (std::find(offered.begin(), offered.end(), need) != offered.end()) continue;
    if (!missing.empty()) missing += ", ";
    missing += need;
  }
  return missing;
}

}  // namespace

std::string WaylandUnanswered(const std::string& path, const std::string& name, int seconds) {
  const std::string display = "Wayland display \"" + name + "\"";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  const std::string late = display + " did not answer within " + std::to_string(seconds) + " s";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return "cannot connect to " + display;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  Fd s{socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
  if (s.fd < 0) return "cannot connect to " + display;
  if (connect(s.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // A listener whose queue is full takes the connection later, or never.
    if (errno != EAGAIN && errno != EINPROGRESS) return "cannot connect to " + display;
    if (!await(s.fd, POLLOUT, end)) return late;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
      return "cannot connect to " + display;
    }
  }

  std::vector<std::uint8_t> request;
  for (const auto [opcode, id] :
       {std::array{GetRegistryOpcode, RegistryId}, std::array{SyncOpcode, CallbackId}}) {
    put(request, DisplayId);
    put(request, 12u << 16 | opcode);
    put(request, id);
  }
  for (std::size_t sent = 0; sent < request.size();) {
    const ssize_t n = send(s.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!await(s.fd, POLLOUT, end)) return late;
    } else {
      return display + " closed the connection: no compositor listens there";
    }
  }

  // The registry's globals come first, then the callback's done.
  std::vector<std::uint8_t> got;
  std::vector<std::string> offered;
  std::array<std::uint8_t, 4096> buffer{};
  for (;;) {
    while (got.size() >= HeaderBytes) {
      const std::uint32_t object = word(got.data()), sizeAndOpcode = word(got.data() + 4);
      const std::size_t size = sizeAndOpcode >> 16;
      if (size < HeaderBytes || size > MostMessageBytes || size % 4 != 0 ||
          (object != DisplayId && object != RegistryId && object != CallbackId)) {
        return display + " answered in something that is not Wayland";
      }
      if (got.size() < size) break;
      if (object == RegistryId && (sizeAndOpcode & 0xffff) == GlobalOpcode) {
        offered.push_back(globalInterface(got.data(), size));
      }
      if (object == CallbackId && (sizeAndOpcode & 0xffff) == DoneOpcode) {
        const std::string missing = missingGlobals(offered);
        return missing.empty() ? "" : display + " offers no " + missing + ", which the game needs";
      }
      if (object == DisplayId && (sizeAndOpcode & 0xffff) == 0) {  // wl_display.error
        return display + " answered the round trip with an error";
      }
      got.erase(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(size));
    }
    const ssize_t n = recv(s.fd, buffer.data(), buffer.size(), 0);
    if (n > 0) {
      got.insert(got.end(), buffer.begin(), buffer.begin() + n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!await(s.fd, POLLIN, end)) return late;
    } else {
      return display + " closed the connection: no compositor listens there";
    }
  }
}

}  // namespace engine
