// Asking a Wayland socket for a round trip before SDL is given it: only the answer of a
// compositor with what SDL needs counts, and every other end (nothing there, a listener that
// hangs up, one that speaks another protocol, one that never answers, a compositor that lacks
// a seat) is told apart within the deadline.
#include "engine/desktop/linux/wayland_probe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-server-core.h>
#include <wayland-server-protocol.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/socket_dir.h"

namespace {

// What listens at the socket: a compositor with every global a game's window needs, one
// without a seat (weston's headless backend), one with none, or something else.
enum class Behind { Compositor, Seatless, Bare, HangsUp, SpeaksX, Silent };

// The desktop shell's interface as the registry names it; its requests are never made here.
const wl_interface xdgWmBase = {"xdg_wm_base", 1, 0, nullptr, 0, nullptr};

// A listening socket in a directory of its own and, on a thread, what answers there.
class Listener {
 public:
  explicit Listener(Behind behind) : socket_(true) {
    fd_ = socket_.fd;
    if (behind == Behind::Compositor || behind == Behind::Seatless || behind == Behind::Bare) {
      // A display with no globals of its own still answers the registry and a sync.
      display_ = wl_display_create();
      std::vector<const wl_interface*> globals;
      if (behind != Behind::Bare) {
        globals = {&wl_compositor_interface, &wl_shm_interface, &xdgWmBase};
      }
      if (behind == Behind::Compositor) globals.push_back(&wl_seat_interface);
      for (const wl_interface* g : globals) {
        EXPECT_NE(wl_global_create(display_, g, 1, nullptr, nullptr), nullptr);
      }
      EXPECT_EQ(wl_display_add_socket_fd(display_, fd_), 0);
      socket_.fd = -1;  // the display's now
      thread_ = std::thread([this] {
        while (!stop_) {
          wl_event_loop_dispatch(wl_display_get_event_loop(display_), 20);
          wl_display_flush_clients(display_);
        }
      });
    } else if (behind != Behind::Silent) {
      thread_ = std::thread([this, behind] {
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        // An X server's refusal of a client in the wrong byte order: a failure code, then
        // lengths that are not a Wayland header's.
        const unsigned char refusal[8] = {0, 5, 11, 0, 0, 0, 2, 0};
        if (behind == Behind::SpeaksX) {
          EXPECT_EQ(write(c, refusal, sizeof refusal), 8);
        }
        close(c);
      });
    }
  }
  ~Listener() {
    stop_ = true;
    if (socket_.fd >= 0) shutdown(socket_.fd, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (display_ != nullptr) {
      // A client whose hang-up the loop had not yet seen is still the display's.
      wl_display_destroy_clients(display_);
      wl_display_destroy(display_);
    }
  }
  const std::string& Path() const { return socket_.path; }

 private:
  xtest::SocketDir socket_;
  int fd_ = -1;
  wl_display* display_ = nullptr;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

TEST(WaylandProbe, OnlyACompositorsAnswerCountsAndEveryOtherEndSaysWhy) {
  struct Case {
    const char* name;
    Behind behind;
    std::string why;  // "" for an answer
  };
  const std::string display = "Wayland display \"wayland-0\"";
  for (const Case& c : {Case{"a compositor", Behind::Compositor, ""},
                        Case{"a compositor without a seat", Behind::Seatless,
                             display + " offers no wl_seat, which the game needs"},
                        Case{"a compositor with no globals", Behind::Bare,
                             display + " offers no wl_compositor, wl_shm, wl_seat, xdg_wm_base, "
                                       "which the game needs"},
                        Case{"a listener that hangs up", Behind::HangsUp,
                             display + " closed the connection: no compositor listens there"},
                        Case{"an X server", Behind::SpeaksX,
                             display + " answered in something that is not Wayland"},
                        Case{"a listener that never answers", Behind::Silent,
                             display + " did not answer within 1 s"}}) {
    SCOPED_TRACE(c.name);
    const Listener listener(c.behind);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(engine::WaylandUnanswered(listener.Path(), "wayland-0", 1), c.why);
    // Generous: the deadline is 1 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
  EXPECT_EQ(engine::WaylandUnanswered("/nonexistent/wayland-0", "wayland-0", 1),
            "cannot connect to " + display);
}

}  // namespace
