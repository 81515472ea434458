// A Wayland compositor of the test's own: weston on a socket in a runtime directory of its
// own, waited for until it answers, and ended with the test.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/window/xserver.h"

namespace xtest {

// The interfaces that the compositor at the socket `path` offers, read from its registry in
// one round trip; none when it cannot be reached or gives no answer within `seconds`.
std::optional<std::vector<std::string>> WaylandGlobals(const std::string& path, double seconds);

class Weston {
 public:
  // Whether weston is installed at all.
  static bool Installed();

  // weston on `backend` ("headless-backend.so", "x11-backend.so"), with `env` on top of the
  // test's (a DISPLAY for the X backend) and `options` after its own.
  explicit Weston(const std::string& backend, const std::vector<std::string>& env = {},
                  const std::vector<std::string>& options = {});
  ~Weston();  // asks weston to end, then kills it if it has not within a few seconds
  Weston(const Weston&) = delete;
  Weston& operator=(const Weston&) = delete;

  // Whether the compositor answered; then Globals() holds what it offers.
  bool Ok() const { return globals_.has_value(); }
  const std::vector<std::string>& Globals() const { return *globals_; }
  bool Offers(const std::string& interface) const;
  const std::string& SocketName() const { return name_; }
  // The environment that points a client at this compositor and at no X server.
  std::vector<std::string> ClientEnv() const;
  // What weston logged.
  std::string Log() const { return weston_.Stderr(); }

 private:
  // The runtime directory, which holds the socket; removed once weston has gone.
  struct RuntimeDir {
    std::string path;
    RuntimeDir();
    ~RuntimeDir();
  };
  RuntimeDir dir_;
  std::string name_ = "wayland-test";
  Child weston_;
  std::optional<std::vector<std::string>> globals_;
};

}  // namespace xtest
