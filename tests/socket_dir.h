// A Unix socket of the test's own, in a directory of its own, named as a Wayland display's
// socket is ("wayland-0"): listening or only bound, with no one ever answering on it.
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace xtest {

struct SocketDir {
  std::string dir = std::filesystem::temp_directory_path() / "pomalune-socket-XXXXXX";
  std::string path;  // the socket's
  int fd = -1;

  // Only bound, a connection to it is refused; listening, it is taken into the queue.
  explicit SocketDir(bool listening) {
    if (mkdtemp(dir.data()) == nullptr) return;
    path = dir + "/wayland-0";
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    if (listening) {
      EXPECT_EQ(listen(fd, 16), 0);
    }
  }
  ~SocketDir() {
    if (fd >= 0) close(fd);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  SocketDir(const SocketDir&) = delete;
  SocketDir& operator=(const SocketDir&) = delete;
};

}  // namespace xtest
