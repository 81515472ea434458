#include "tests/window/xserver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/png.h"

extern char** environ;

namespace xtest {

namespace {

using Clock = std::chrono::steady_clock;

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

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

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
  if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, pointers(argv).data(),
                  pointers(envp).data()) != 0) {
    pid_ = -1;
    status_ = 127;
  }
  posix_spawn_file_actions_destroy(&actions);
}

Child::~Child() {
  if (Running()) {
    kill(pid_, SIGKILL);
    Wait(10);
  }
  std::error_code ignored;
  if (dir_ != "/tmp") std::filesystem::remove_all(dir_, ignored);
}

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
  if (auto st = c.Wait(seconds)) o.status = *st;
  o.out = c.Stdout();
  o.err = c.Stderr();
  return o;
}

Xvfb::Xvfb(const std::string& screen) {
  int fds[2];
  if (pipe(fds) != 0) return;
  std::vector<std::string> argv = {"/usr/bin/Xvfb", "-noreset",   "-nolisten",
                                   "tcp",           "-screen",    "0",
                                   screen,          "-displayfd", std::to_string(fds[1])};
  std::vector<std::string> envp = mergedEnv({});
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const bool spawned = posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, pointers(argv).data(),
                                   pointers(envp).data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (!spawned) {
    pid_ = -1;
    close(fds[0]);
    return;
  }
  // The server writes its display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 20000) > 0) {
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
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int st = 0;
  waitpid(pid_, &st, 0);
  pid_ = -1;
}

Output Xvfb::Run(std::vector<std::string> args, double seconds) const {
  return xtest::Run(args, {EnvDisplay()}, seconds);
}

std::string Xvfb::FindWindow(const std::string& title, double seconds) const {
  const Output o =
      Run({"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + title + "$"},
          seconds);
  if (o.status != 0) return "";
  return o.out.substr(0, o.out.find('\n'));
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
  const std::string dir = tempDir();
  const std::string path = dir + "/capture.png";
  const Output o = Run({"/usr/bin/import", "-window", window, "png:" + path});
  engine::Image img;
  if (o.status == 0) {
    const std::string bytes = readFile(path);
    auto png =
        engine::DecodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (png) {
      img = engine::NewImage(png->w, png->h);
      for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        img.pixels[i] = png->pixels[i];
        img.pixels[i].a = 255;
      }
    }
  }
  std::error_code ignored;
  if (dir != "/tmp") std::filesystem::remove_all(dir, ignored);
  return img;
}

void Pause(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace xtest
