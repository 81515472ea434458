// The compositor is asked what it offers with Wayland's own client library, as any client
// would ask it: this is the test's view of the compositor, apart from the game's probe.
#include "tests/window/weston.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace xtest {

namespace {

struct Registry {
  std::vector<std::string> globals;
  bool done = false;
};

void global(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
  static_cast<Registry*>(data)->globals.emplace_back(interface);
}

void globalRemove(void*, wl_registry*, std::uint32_t) {}

void callbackDone(void* data, wl_callback*, std::uint32_t) {
  static_cast<Registry*>(data)->done = true;
}

const wl_registry_listener registryListener = {global, globalRemove};
const wl_callback_listener callbackListener = {callbackDone};

std::vector<std::string> westonArgs(const std::string& backend, const std::string& name,
                                    const std::vector<std::string>& options) {
  std::vector<std::string> args = {"/usr/bin/weston", "--backend=" + backend, "--socket=" + name,
                                   "--no-config"};
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

std::vector<std::string> westonEnv(const std::string& dir, std::vector<std::string> env) {
  // Its own directory for its socket, and no compositor of the test's to nest in.
  env.insert(env.begin(), {"XDG_RUNTIME_DIR=" + dir, "WAYLAND_DISPLAY", "WAYLAND_SOCKET"});
  return env;
}

}  // namespace

std::optional<std::vector<std::string>> WaylandGlobals(const std::string& path, double seconds) {
  wl_display* display = wl_display_connect(path.c_str());
  if (display == nullptr) return std::nullopt;
  Registry registry;
  wl_registry* r = wl_display_get_registry(display);
  wl_registry_add_listener(r, &registryListener, &registry);
  wl_callback* sync = wl_display_sync(display);
  wl_callback_add_listener(sync, &callbackListener, &registry);
  // The round trip by hand, so that a compositor that never answers is given up in time.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  bool failed = false;
  while (!registry.done && !failed) {
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    wl_display_flush(display);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd p{wl_display_get_fd(display), POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      wl_display_cancel_read(display);
      failed = true;
    } else {
      failed = wl_display_read_events(display) != 0 || wl_display_dispatch_pending(display) < 0;
    }
  }
  wl_callback_destroy(sync);
  wl_registry_destroy(r);
  wl_display_disconnect(display);
  if (!registry.done) return std::nullopt;
  return registry.globals;
}

TempDir::TempDir()
    : path((std::filesystem::temp_directory_path() / "pomalune-weston-XXXXXX").string()) {
  if (mkdtemp(path.data()) == nullptr) path.clear();
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

bool Weston::Installed() {
  return std::filesystem::exists("/usr/bin/weston");
}

Weston::Weston(const std::string& backend, const std::vector<std::string>& env,
               const std::vector<std::string>& options)
    : weston_(westonArgs(backend, name_, options), westonEnv(dir_.path, env)) {
  if (dir_.path.empty()) return;
  // The socket shows before weston's loop runs; the round trip waits for the loop to answer.
  const std::string socket = dir_.path + "/" + name_;
  auto up = [&] {
    std::error_code ignored;
    return !weston_.Running() || std::filesystem::is_socket(socket, ignored);
  };
  if (!Within(30, up) || !weston_.Running()) return;
  globals_ = WaylandGlobals(socket, 30);
}

Weston::~Weston() {
  weston_.Signal(SIGTERM);
  weston_.Wait(10);
  // The child kills what is still running as it goes, before the directory is removed.
}

bool Weston::Offers(const std::string& interface) const {
  return Ok() && std::ranges::find(*globals_, interface) != globals_->end();
}

std::vector<std::string> Weston::ClientEnv() const {
  return {"DISPLAY", "XDG_RUNTIME_DIR=" + dir_.path, "WAYLAND_DISPLAY=" + name_};
}

}  // namespace xtest
