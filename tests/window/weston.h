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

// A folder of the test's own, which only its owner may read, as Wayland's runtime directory
// must be; removed with what it holds when it goes.
struct TempDir {
  std::string path;  // "" when it could not be made
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  bool Ok() const { return !path.empty(); }
};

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
  TempDir dir_;  // the runtime directory, which holds the socket; removed once weston has gone
  std::string name_ = "wayland-test";
  Child weston_;
  std::optional<std::vector<std::string>> globals_;
};

}  // namespace xtest
