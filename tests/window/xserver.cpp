/*
 * Starts child processes and a private X server, then drives one program's window on that server
 * by running xdotool and the capture helper as further children. Children and the server alike go
 * through spawn; a child's output lands in files of a temporary directory, which are read back
 * once a command has ended or run out of time. The server reports its display number over a pipe,
 * and that number becomes the DISPLAY entry of whatever runs against it. A session therefore needs
 * its server up before its program starts, and ends the program before the server.
 */
#include "tests/window/xserver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace xtest {

namespace {

using Clock = std::chrono::steady_clock;

// A change without "=" matches the inherited entry by its whole text, so the entry is dropped and
// nothing is added in its place. With changes "A=2" and "B", an inherited "A=1" and "B=5" become
// just "A=2".
std::vector<std::string> mergedEnv(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  auto name = [](const std::string& e) { return e.substr(0, e.find('=')); };
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& c : changes) replaced = replaced || name(c) == name(entry);
    if (!replaced) env.push_back(entry);
  }
  for (const std::string& c : changes) {
    if (c.find('=') != std::string::npos) env.push_back(c);
  }
  return env;
}

// The pointers lead into the strings' own buffers, so the vector must outlive the call and stay
// unchanged. The null at the end is how posix_spawn finds where the list stops.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// Starts `argv` as a process of its own with every signal at its default and none blocked,
// whatever the test runner left ignored (a runner in the background ignores SIGINT): programs
// run as they would from a desktop.
bool spawn(pid_t* pid, std::vector<std::string>& argv, std::vector<std::string>& envp,
           const posix_spawn_file_actions_t* actions) {
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  // Without these flags posix_spawn ignores the two signal sets stored above.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const bool ok = posix_spawn(pid, argv[0].c_str(), actions, &attr, pointers(argv).data(),
                              pointers(envp).data()) == 0;
  posix_spawnattr_destroy(&attr);
  return ok;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Falls back to the shared "/tmp" when no directory can be made, so whoever cleans up must compare
// against "/tmp" before removing anything.
std::string tempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pomalune-xtest-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return "/tmp";
  return pattern;
}

}  // namespace

Child::Child(const std::vector<std::string>& args, const std::vector<std::string>& env)
    : dir_(tempDir()) {
  std::vector<std::string> argv = args;
  std::vector<std::string> envp = mergedEnv(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (dir_ + "/out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (dir_ + "/err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A status set here makes Wait return at once and Running say no. So pid -1 never reaches kill,
  // where it would mean every process the user may signal, nor waitpid, where it would mean any
  // child.
  if (!spawn(&pid_, argv, envp, &actions)) {
    pid_ = -1;
    status_ = 127;
  }
  posix_spawn_file_actions_destroy(&actions);
}

Child::~Child() {
  if (Running()) {
    kill(pid_, SIGKILL);
    // Reaps the killed process, so that no zombie is left and its files are removed after it has
    // ended.
    Wait(10);
  }
  std::error_code ignored;
  if (dir_ != "/tmp") std::filesystem::remove_all(dir_, ignored);
}

// Polls with WNOHANG every hundredth of a second. A process can be reaped only once, so the status
// is kept and later calls return it without asking again. With 0 seconds it asks once and returns,
// which is what Running relies on. A child killed by SIGKILL, signal 9, gives 128 + 9 = 137.
std::optional<int> Child::Wait(double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!status_) {
    int st = 0;
    const pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    } else if (Clock::now() >= end) {
      return std::nullopt;
    } else {
      Pause(0.01);
    }
  }
  return status_;
}

void Child::Signal(int sig) {
  // Once the child is reaped its pid may belong to another process, so the check comes before the
  // kill.
  if (Running()) kill(pid_, sig);
}

bool Child::Running() {
  return !Wait(0).has_value();
}

std::string Child::Stdout() const {
  return readFile(dir_ + "/out");
}

std::string Child::Stderr() const {
  return readFile(dir_ + "/err");
}

Output Run(const std::vector<std::string>& args, const std::vector<std::string>& env,
           double seconds) {
  Child c(args, env);
  Output o;
  // On a timeout the status stays -1 and the output is what was written so far; the child is
  // killed as it goes out of scope on return.
  if (auto st = c.Wait(seconds)) o.status = *st;
  o.out = c.Stdout();
  o.err = c.Stderr();
  return o;
}

Xvfb::Xvfb(const std::string& screen, const std::vector<std::string>& options) {
  int fds[2];
  if (pipe(fds) != 0) return;
  std::vector<std::string> argv = {"/usr/bin/Xvfb", "-noreset",   "-nolisten",
                                   "tcp",           "-screen",    "0",
                                   screen,          "-displayfd", std::to_string(fds[1])};
  argv.insert(argv.end(), options.begin(), options.end());
  std::vector<std::string> envp = mergedEnv({});
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const bool spawned = spawn(&pid_, argv, envp, &actions);
  posix_spawn_file_actions_destroy(&actions);
  // The server must hold the only write end: if it dies while starting, the read below then sees
  // the end of the pipe at once instead of waiting out the 30 seconds.
  close(fds[1]);
  if (!spawned) {
    pid_ = -1;
    close(fds[0]);
    return;
  }
  // The server writes its display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const auto end = Clock::now() + std::chrono::seconds(30);
  // Clamped at 0 because poll takes a negative timeout as no limit at all.
  auto left = [&] {
    return static_cast<int>(std::max<long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count()));
  };
  while (poll(&p, 1, left()) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

Xvfb::~Xvfb() {
  Stop();
}

void Xvfb::Stop() {
  // Makes a second call harmless, as when the destructor follows an explicit Stop, and covers a
  // server that never started.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int st = 0;
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (waitpid(pid_, &st, WNOHANG) == 0) {
    if (Clock::now() >= end) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &st, 0);
      break;
    }
    Pause(0.01);
  }
  pid_ = -1;
}

Output Xvfb::Run(std::vector<std::string> args, double seconds) const {
  return xtest::Run(args, {EnvDisplay()}, seconds);
}

std::string Xvfb::FindWindow(const std::string& title, double seconds) const {
  // With --sync xdotool itself waits for a match, so a window that never shows ends as a timeout
  // of Run, with status -1 and an empty id.
  const Output o =
      Run({"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + title + "$"},
          seconds);
  if (o.status != 0) return "";
  // Windows are listed bottom to top, so the last one was shown last.
  std::istringstream lines(o.out);
  std::string id;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) id = line;
  }
  return id;
}

std::optional<Xvfb::Geometry> Xvfb::WindowGeometry(const std::string& window) const {
  const Output o = Run({"/usr/bin/xdotool", "getwindowgeometry", "--shell", window});
  if (o.status != 0) return std::nullopt;
  Geometry g;
  std::istringstream lines(o.out);
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") g.x = value;
    if (key == "Y") g.y = value;
    if (key == "WIDTH") g.w = value;
    if (key == "HEIGHT") g.h = value;
  }
  return g;
}

engine::Image Xvfb::Capture(const std::string& window) const {
  engine::Image img;
  if (window.empty()) return img;
  const std::string dir = tempDir();
  const std::string path = dir + "/capture.ppm";
  const Output o = Run({POMALUNE_X11_HELPER, "capture", window, path}, 20);
  // A binary PPM: "P6", the width, the height and 255, then three bytes a pixel.
  std::istringstream in(o.status == 0 ? readFile(path) : std::string());
  std::string magic;
  int w = 0, h = 0, top = 0;
  in >> magic >> w >> h >> top;
  // Takes exactly the one whitespace byte after 255. Skipping whitespace with >> would also
  // swallow first pixel bytes that happen to equal a space or a newline.
  in.get();
  // A failed capture leaves the stream empty and both sizes 0, so n is 0 and the image stays
  // empty. A 2 x 1 picture gives n = 2 and 6 bytes to read.
  const std::size_t n = static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0);
  std::string rgb(n * 3, '\0');
  if (magic == "P6" && top == 255 && n > 0 && in.read(rgb.data(), static_cast<long>(rgb.size()))) {
    img = engine::NewImage(w, h);
    for (std::size_t i = 0; i < n; ++i) {
      img.pixels[i] = {static_cast<std::uint8_t>(rgb[3 * i]),
                       static_cast<std::uint8_t>(rgb[3 * i + 1]),
                       static_cast<std::uint8_t>(rgb[3 * i + 2]), 255};
    }
  }
  std::error_code ignored;
  if (dir != "/tmp") std::filesystem::remove_all(dir, ignored);
  return img;
}

void Pause(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Asks at least once, even for 0 seconds. The time that the call to done takes counts too, so a
// slow one can overrun the limit.
bool Within(double seconds, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    if (done()) return true;
    Pause(0.1);
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

}  // namespace xtest

namespace xtest {

namespace {

std::vector<std::string> withDisplay(const Xvfb& x, std::vector<std::string> env) {
  env.push_back(x.EnvDisplay());
  return env;
}

// Lets the hook run inside the initialiser of game: x is already constructed by then, and the
// program is not yet spawned.
const std::vector<std::string>& after(const Xvfb& x, const std::function<void(const Xvfb&)>& before,
                                      const std::vector<std::string>& command) {
  if (before) before(x);
  return command;
}

}  // namespace

WindowSession::WindowSession(std::string windowTitle, const std::vector<std::string>& command,
                             std::vector<std::string> env, const std::string& screen,
                             double windowSeconds, const std::function<void(const Xvfb&)>& before,
                             const std::vector<std::string>& serverOptions)
    : x(screen, serverOptions),
      game(after(x, before, command), withDisplay(x, std::move(env))),
      title(std::move(windowTitle)),
      patience(windowSeconds) {}

std::string WindowSession::Window(double seconds) const {
  return x.FindWindow(title, seconds);
}

void WindowSession::Xdotool(std::vector<std::string> args) const {
  args.insert(args.begin(), "/usr/bin/xdotool");
  // After the insertion args[1] is the xdotool subcommand, which names the failing step in the
  // message.
  EXPECT_EQ(x.Run(args).status, 0) << args[1];
}

void WindowSession::Focus() const {
  Xdotool({"windowfocus", "--sync", Window()});
}

int WindowSession::Close() const {
  return x.Run({POMALUNE_X11_HELPER, "close", Window()}).status;
}

engine::Image WindowSession::CaptureAt(int w, int h,
                                       const std::function<bool(const engine::Image&)>& ready,
                                       double seconds) const {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  auto resize = [&] {
    const std::string id = Window();
    // Moved to the corner first because the helper refuses a window that reaches past the screen:
    // 1200 wide at x = 500 would end at 1700 on a screen of 1600.
    x.Run({"/usr/bin/xdotool", "windowmove", id, "0", "0"});
    x.Run({"/usr/bin/xdotool", "windowsize", id, std::to_string(w), std::to_string(h)});
  };
  resize();
  // Asked again now and then: a window that the program made anew has its first size.
  auto again = Clock::now() + std::chrono::seconds(2);
  while (Clock::now() < end) {
    Pause(0.1);
    engine::Image img = x.Capture(Window());
    if (img.w == w && img.h == h) {
      // At the right size but not yet accepted, the picture is only captured again; resizing is
      // repeated just for a wrong size or a failed capture, at least two seconds apart.
      if (ready(img)) return img;
    } else if (Clock::now() >= again) {
      resize();
      again = Clock::now() + std::chrono::seconds(2);
    }
  }
  return {};
}

}  // namespace xtest
