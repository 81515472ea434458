// What the window tests need around a real window: child processes with their output kept,
// an Xvfb of the test's own on a free display, xdotool, and captures of a window's picture.
// Every wait here is bounded, and nothing grabs the server, so a test that goes wrong fails
// on its own instead of blocking the display for the tests beside it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/pixels/image.h"

namespace xtest {

// A process started in the background, its standard output and error kept in files.
class Child {
 public:
  // `env` entries "NAME=value" replace the parent's; "NAME" alone removes it.
  Child(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
  ~Child();  // kills the process if it is still running
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The exit status, or none when the process did not end within `seconds` (or was killed
  // by a signal, which counts as status 128 + signal).
  std::optional<int> Wait(double seconds);
  void Signal(int sig);
  bool Running();
  std::string Stdout() const;
  std::string Stderr() const;
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string dir_;  // holds the output files
};

struct Output {
  int status = -1;  // -1 when the command timed out
  std::string out, err;
};

// Runs a command to its end, or kills it after `seconds`.
Output Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
           double seconds = 30);

// An X server of the test's own, on a display number it picks itself.
class Xvfb {
 public:
  // `options` go to the server after the screen's.
  explicit Xvfb(const std::string& screen = "1600x1200x24",
                const std::vector<std::string>& options = {});
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool Ok() const { return !display_.empty(); }
  // Shuts the server down, as a desktop session that ends does, dropping every connection.
  void Stop();
  const std::string& Display() const { return display_; }
  std::string EnvDisplay() const { return "DISPLAY=" + display_; }

  // Runs a command against this display.
  Output Run(std::vector<std::string> args, double seconds = 30) const;
  // The id of the visible window titled exactly `title`, waiting for it to appear; "" if none.
  // Of several, the one shown last.
  std::string FindWindow(const std::string& title, double seconds = 20) const;
  // The window's position and size.
  struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
  };
  std::optional<Geometry> WindowGeometry(const std::string& window) const;
  // The window's picture as opaque pixels, read with XGetImage by the test helper; an empty
  // image when the capture fails, as it does for a window that is gone or not wholly shown.
  engine::Image Capture(const std::string& window) const;
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Sleeps for `seconds`.
void Pause(double seconds);

// Whether `done` comes true within `seconds`, asked every tenth of a second.
bool Within(double seconds, const std::function<bool()>& done);

// A program under test and its window on an X server of its own. The window is looked up by
// its title whenever it is used: a program may replace the window it showed first, and an id
// kept from then would name a window that is gone.
struct WindowSession {
  Xvfb x;
  Child game;
  std::string title;
  double patience;  // seconds that the window may take to show

  // `before` runs against the new server before the program starts; `serverOptions` go to
  // the server.
  WindowSession(std::string windowTitle, const std::vector<std::string>& command,
                std::vector<std::string> env = {}, const std::string& screen = "1600x1200x24",
                double windowSeconds = 20, const std::function<void(const Xvfb&)>& before = {},
                const std::vector<std::string>& serverOptions = {});

  // The window's id now; "" when none shows within `patience`, or `seconds`.
  std::string Window() const { return Window(patience); }
  std::string Window(double seconds) const;
  // Runs xdotool with `args` and expects it to succeed.
  void Xdotool(std::vector<std::string> args) const;
  void Focus() const;
  // Asks the window to close, as a window manager's close button does; the helper's status.
  int Close() const;
  // Resizes the window to w x h at the top left of the screen, and gives the first capture of
  // that size which `ready` accepts; an empty image when none does within `seconds`.
  engine::Image CaptureAt(int w, int h, const std::function<bool(const engine::Image&)>& ready,
                          double seconds = 20) const;
};

}  // namespace xtest
