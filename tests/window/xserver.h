// What the window tests need around a real window: child processes with their output kept,
// an Xvfb of the test's own on a free display, xdotool, and captures of a window's picture.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/image.h"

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
  explicit Xvfb(const std::string& screen = "1600x1200x24");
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
  std::string FindWindow(const std::string& title, double seconds = 20) const;
  // The window's position and size.
  struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
  };
  std::optional<Geometry> WindowGeometry(const std::string& window) const;
  // The window's picture as opaque pixels; an empty image when the capture fails.
  engine::Image Capture(const std::string& window) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Sleeps for `seconds`.
void Pause(double seconds);

}  // namespace xtest
