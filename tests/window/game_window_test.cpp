// The shipped game in a real window under an Xvfb of each test's own: its window, its
// picture against the game's own drawing rendered here, its keys, and how it ends.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/close_range.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/config.h"
#include "lib/game.h"
#include "tests/socket_dir.h"
#include "tests/window/game_session.h"

namespace {

using namespace xtest;

TEST(GameWindow, OpensAsPomaluneAt450By336WithTheProgramsClass) {
  Pomalune p;
  ASSERT_NE(p.Window(), "");
  const auto g = p.x.WindowGeometry(p.Window());
  ASSERT_TRUE(g);
  EXPECT_EQ(g->w, 450);
  EXPECT_EQ(g->h, 336);
  EXPECT_EQ(p.x.Run({POMALUNE_X11_HELPER, "class", p.Window()}).out, "pomalune pomalune\n");
}

TEST(GameWindow, At1200By896ShowsTheLogicalScreenPixelForPixel) {
  Pomalune p;
  ASSERT_NE(p.Window(), "");
  const engine::Image capture = p.CaptureScreen();
  ASSERT_EQ(capture.w, 1200);
  Headless h;
  const engine::Image want = h.Screen();
  // Outside the LCD the frame does not change: the artwork and the black bands exactly.
  EXPECT_EQ(mismatchesOutsideLcd(capture, want), 0);
  for (const auto& [x, y] : {std::pair{1184, 10}, {1199, 895}, {10, 880}, {600, 895}}) {
    EXPECT_EQ(capture.At(x, y), (engine::Rgba{0, 0, 0, 255})) << x << "," << y;
  }
  // The LCD's blocks sit where the game puts them: the title screen of some recent tick.
  int fewest = 1 << 30;
  for (int frame = 0; frame < 60 * 60 && fewest > 0; ++frame) {
    h.game.frame = frame;
    h.game.drawTitle(h.game.lcd);
    fewest = std::min(fewest, lcdMismatches(capture, h.game.lcd, 0, 0, 240, 136));
  }
  EXPECT_EQ(fewest, 0);
}

TEST(GameWindow, SpaceStartsAGameAndTheArrowsSteer) {
  Pomalune p;
  ASSERT_NE(p.Window(), "");
  p.Start();
  ASSERT_TRUE(p.WaitFor(showsLane(2), 10));
  EXPECT_TRUE(Steer(p, {"Right"}, 3));  // a tap between two ticks
  EXPECT_TRUE(Steer(p, {"--delay", "80", "Left", "Left", "Left"}, 0));
}

// The device's drawn START button, pressed with the mouse, is a start key at any window size:
// hit through the same fit as the picture, bars and all.
TEST(GameWindow, AClickOnTheDrawnStartButtonStartsAGame) {
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{450, 336}, Size{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    WindowSession p("Pomalune", {POMALUNE_BINARY}, {}, "2000x1200x24");
    const std::string window = p.Window();
    ASSERT_NE(window, "");
    p.Xdotool({"windowsize", "--sync", window, std::to_string(s.w), std::to_string(s.h)});
    xtest::Pause(0.3);
    // The button's middle, (88, 712) of the logical screen, fitted as the picture is.
    const double scale = std::min(s.w / 1200.0, s.h / 896.0);
    const int x = static_cast<int>((s.w - 1200 * scale) / 2 + 88 * scale);
    const int y = static_cast<int>((s.h - 896 * scale) / 2 + 712 * scale);
    p.Xdotool({"mousemove", "--window", window, "--sync", std::to_string(x), std::to_string(y)});
    p.Xdotool({"click", "1"});
    p.Xdotool({"windowsize", "--sync", window, "1200", "896"});
    const auto showsPlay = [&] {
      for (int tries = 0; tries < 40; ++tries) {
        xtest::Pause(0.25);
        if (laneShown(p.x.Capture(p.Window())) == 2) return true;
      }
      return false;
    };
    EXPECT_TRUE(showsPlay());
    EXPECT_EQ(p.Close(), 0);
    EXPECT_EQ(p.game.Wait(10), 0);
  }
}

// F11 makes the window fill the screen, as the window manager gives it, and F11 again brings
// it back to its size and place; the game sees neither press.
TEST(GameWindow, F11TogglesFullscreenAndBack) {
  Pomalune p;
  const std::string window = p.Window();
  ASSERT_NE(window, "");
  xtest::Child wm({"/usr/bin/openbox"}, {p.x.EnvDisplay()});
  // Openbox has taken the window when it has framed it, placed it and shown it again: then
  // it marks the window's state Normal.
  ASSERT_TRUE(xtest::Within(30, [&] {
    return p.x.Run({"/usr/bin/xprop", "-id", p.Window(), "WM_STATE"})
               .out.find("window state: Normal") != std::string::npos;
  })) << "openbox did not take the window";
  const auto before = p.x.WindowGeometry(p.Window());
  ASSERT_TRUE(before);
  const auto geometryBecomes = [&](int w, int h) {
    return xtest::Within(20, [&] {
      const auto g = p.x.WindowGeometry(p.Window());
      return g && g->w == w && g->h == h;
    });
  };
  p.Focus();
  p.Xdotool({"key", "F11"});
  EXPECT_TRUE(geometryBecomes(1600, 1200));
  p.Focus();
  p.Xdotool({"key", "F11"});
  EXPECT_TRUE(geometryBecomes(before->w, before->h));
  const auto after = p.x.WindowGeometry(p.Window());
  ASSERT_TRUE(after);
  EXPECT_EQ(after->x, before->x);
  EXPECT_EQ(after->y, before->y);
  EXPECT_EQ(p.Close(), 0);
  EXPECT_EQ(p.game.Wait(10), 0);
  EXPECT_EQ(p.game.Stderr(), "");
}

TEST(GameWindow, EndsQuietlyWhenClosedOrStoppedInEveryState) {
  struct Case {
    const char* name;
    pomalune::State state;
    int signal;  // 0: the window manager's close request
  };
  for (const Case c : {Case{"close on the title", pomalune::StateTitle, 0},
                       Case{"close in play", pomalune::StatePlay, 0},
                       Case{"close after game over", pomalune::StateOver, 0},
                       Case{"SIGTERM in play", pomalune::StatePlay, SIGTERM},
                       Case{"SIGINT on the title", pomalune::StateTitle, SIGINT}}) {
    SCOPED_TRACE(c.name);
    Pomalune p;
    ASSERT_NE(p.Window(), "");
    if (c.state != pomalune::StateTitle) p.Start();
    // Three rabbits in the middle lane end the game; a couple of minutes bring them surely.
    if (c.state == pomalune::StateOver) {
      ASSERT_TRUE(p.WaitFor(showsGameOver, 150));
    }
    if (c.signal == 0) {
      EXPECT_EQ(p.Close(), 0);
    } else {
      p.game.Signal(c.signal);
    }
    EXPECT_EQ(p.game.Wait(10), 0);
    EXPECT_EQ(p.game.Stdout(), "");
    EXPECT_EQ(p.game.Stderr(), "");
  }
}

// Displays that take the connection and never answer: an X display on a TCP port of this
// machine and a Wayland socket, both listening, neither ever reading.
struct SilentDisplays {
  int tcp = -1;
  std::string x;  // the X display, "127.0.0.1:N"
  SocketDir wayland{true};
  SilentDisplays() {
    tcp = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    for (int n = 400; n < 1000 && x.empty(); ++n) {
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (bind(tcp, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
        x = "127.0.0.1:" + std::to_string(n);
      }
    }
    EXPECT_EQ(listen(tcp, 16), 0);
  }
  ~SilentDisplays() {
    close(tcp);
    for (const int c : taken) close(c);
  }
  // Whether a connection came to `listener` within `seconds`. It is taken and kept, never
  // read, so that the next one can be told apart.
  bool Connected(int listener, double seconds) {
    pollfd p{listener, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(seconds * 1000)) != 1) return false;
    const int c = accept(listener, nullptr, nullptr);
    if (c >= 0) taken.push_back(c);
    return c >= 0;
  }
  std::vector<int> taken;
};

// A display that never answers is waited for a few seconds, during which SIGINT and SIGTERM
// end the game at once, quietly, as they do in play.
TEST(GameWindow, SignalsEndTheGameWhileItWaitsForADisplay) {
  SilentDisplays silent;
  struct Case {
    const char* name;
    std::vector<std::string> env;
    int listener;  // where the game's connection comes
    int signal;
  };
  const int x = silent.tcp, wayland = silent.wayland.fd;
  for (const Case& c : {Case{"SIGTERM, X", {"DISPLAY=" + silent.x, "WAYLAND_DISPLAY"}, x, SIGTERM},
                        Case{"SIGINT, X", {"DISPLAY=" + silent.x, "WAYLAND_DISPLAY"}, x, SIGINT},
                        Case{"SIGTERM, Wayland",
                             {"DISPLAY", "WAYLAND_DISPLAY=" + silent.wayland.path},
                             wayland,
                             SIGTERM}}) {
    SCOPED_TRACE(c.name);
    Child game({POMALUNE_BINARY}, c.env);
    // Once its connection has come, the game waits for the display.
    ASSERT_TRUE(silent.Connected(c.listener, 10)) << game.Stderr();
    game.Signal(c.signal);
    EXPECT_EQ(game.Wait(1), 0);
    EXPECT_EQ(game.Stdout(), "");
    EXPECT_EQ(game.Stderr(), "");
  }
}

// An X authority file holding one cookie for any display.
struct CookieFile {
  std::string path = std::filesystem::temp_directory_path() / "pomalune-xauth-XXXXXX";
  CookieFile() {
    const int fd = mkstemp(path.data());
    if (fd < 0) return;
    auto field = [](std::string bytes) {
      return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size())} +
             bytes;
    };
    // The family (any), address, display number, the scheme's name and its 16 bytes.
    const std::string entry = std::string("\xff\xff") + field("") + field("") +
                              field("MIT-MAGIC-COOKIE-1") + field(std::string(16, 'k'));
    EXPECT_EQ(write(fd, entry.data(), entry.size()), static_cast<ssize_t>(entry.size()));
    close(fd);
  }
  ~CookieFile() { std::filesystem::remove(path); }
};

// A server that wants a cookie the game lacks: Xlib would say why in a line of its own.
TEST(GameWindow, RefusedByTheXServerLogsOneStampedLineWithTheServersReason) {
  const CookieFile cookie;
  Xvfb x("1600x1200x24", {"-auth", cookie.path});
  ASSERT_TRUE(x.Ok());
  const Output o =
      xtest::Run({POMALUNE_BINARY}, {x.EnvDisplay(), "XAUTHORITY=/nonexistent", "WAYLAND_DISPLAY"});
  EXPECT_EQ(o.status, 1) << "a signal counts as 128 and more";
  EXPECT_EQ(o.out, "");
  std::string message;
  ASSERT_TRUE(OneStampedLine(o.err, &message));
  const std::string refused =
      "open window: no display could be opened: cannot connect to X "
      "display \"" +
      x.Display() + "\": ";
  EXPECT_TRUE(message.starts_with(refused)) << message;
  EXPECT_NE(message.find("uthoriz"), std::string::npos) << "the server's reason: " << message;
}

// Running out of file descriptors is told as that, not as a display that cannot be reached;
// a standard error that is a pipe nobody reads still gives the failure's status.
TEST(GameWindow, WithTooFewFileDescriptorsOrAClosedStandardErrorTheGameFails) {
  const Xvfb x;
  ASSERT_TRUE(x.Ok());
  // Descriptors that this test inherited (from ctest, say) are not the game's to count.
  ASSERT_EQ(close_range(3, ~0u, CLOSE_RANGE_CLOEXEC), 0);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' runtime needs descriptors of its own, and fails before the game does.
  const std::vector<const char*> limits;
#else
  const std::vector<const char*> limits = {"4", "5", "8"};
#endif
  for (const char* limit : limits) {
    SCOPED_TRACE(limit);
    const Output o =
        xtest::Run({"/usr/bin/prlimit", std::string("--nofile=") + limit, "--", POMALUNE_BINARY},
                   {x.EnvDisplay(), "WAYLAND_DISPLAY"});
    EXPECT_EQ(o.status, 1) << "a signal counts as 128 and more";
    std::string message;
    ASSERT_TRUE(OneStampedLine(o.err, &message));
    EXPECT_NE(message.find(std::string("too few file descriptors: the game may have ") + limit +
                           " open at once"),
              std::string::npos)
        << message;
  }
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const std::string closedStderr =
      "exec 2>&" + std::to_string(ends[1]) + " && exec " + POMALUNE_BINARY;
  const Output o = xtest::Run({"/bin/sh", "-c", closedStderr}, {"DISPLAY", "WAYLAND_DISPLAY"});
  close(ends[1]);
  EXPECT_EQ(o.status, 1) << "SIGPIPE counts as 141";
}

// A driver chosen by the user is tried alone; what its library says goes into the one line.
TEST(GameWindow, ADriverTheUserChoseFailsInOneStampedLine) {
  const Output o = xtest::Run({POMALUNE_BINARY}, {"SDL_VIDEODRIVER=wayland", "DISPLAY",
                                                  "WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR"});
  EXPECT_EQ(o.status, 1) << "a signal counts as 128 and more";
  EXPECT_EQ(o.out, "");
  std::string message;
  ASSERT_TRUE(OneStampedLine(o.err, &message));
  EXPECT_TRUE(message.starts_with("open window: initialise video: ")) << message;
  EXPECT_NE(message.find("XDG_RUNTIME_DIR"), std::string::npos) << message;
}

TEST(GameWindow, WithoutADisplayLogsOneStampedLineAndFails) {
  const SocketDir dead(false);  // a Wayland socket with no compositor behind it
  const SilentDisplays silent;
  const Xvfb x;  // whose socket is named as a Wayland display's
  ASSERT_TRUE(x.Ok());
  const std::string xSocket = "/tmp/.X11-unix/X" + x.Display().substr(1);
  const std::string noDisplay = "open window: no display could be opened: ";
  struct Case {
    const char* name;
    std::vector<std::string> env;  // on top of DISPLAY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR unset
    std::string message;
  };
  const Case cases[] = {
      {"no DISPLAY", {}, noDisplay + "DISPLAY is not set"},
      {"no X server", {"DISPLAY=:9999"}, noDisplay + "cannot connect to X display \":9999\""},
      // A forged second line and a terminal escape stay inside the one line.
      {"DISPLAY with a line feed and an escape",
       {"DISPLAY=evil\n2099/01/01 00:00:00 forged line\x1b[31m"},
       noDisplay +
           "cannot connect to X display \"evil\\n2099/01/01 00:00:00 forged line\\x1b[31m\""},
      // Wayland's library would say so in a line of its own.
      {"Wayland without its runtime directory",
       {"WAYLAND_DISPLAY=wayland-0"},
       noDisplay + "DISPLAY is not set; Wayland display \"wayland-0\" is looked for in "
                   "XDG_RUNTIME_DIR, which is not set"},
      {"no Wayland socket",
       {"DISPLAY=:9999", "WAYLAND_DISPLAY=/nonexistent/wayland-0"},
       noDisplay + "cannot connect to X display \":9999\"; cannot connect to Wayland display "
                   "\"/nonexistent/wayland-0\""},
      {"no compositor behind the Wayland socket",
       {"XDG_RUNTIME_DIR=" + dead.dir, "WAYLAND_DISPLAY=wayland-0"},
       noDisplay + "DISPLAY is not set; cannot connect to Wayland display \"wayland-0\""},
      // SDL's Wayland driver would crash there.
      {"an X server behind the Wayland socket",
       {"WAYLAND_DISPLAY=" + xSocket},
       noDisplay + "DISPLAY is not set; Wayland display \"" + xSocket +
           "\" closed the connection: no compositor listens there"},
      // SDL would wait for ever on either.
      {"an X display that never answers",
       {"DISPLAY=" + silent.x},
       "open window: X display \"" + silent.x + "\" did not answer within 5 s"},
      {"a Wayland socket that never answers",
       {"XDG_RUNTIME_DIR=" + silent.wayland.dir, "WAYLAND_DISPLAY=wayland-0"},
       noDisplay + "DISPLAY is not set; Wayland display \"wayland-0\" did not answer within 5 s"},
      // A driver the user chose is held to the same limit.
      {"x11 chosen and an X display that never answers",
       {"SDL_VIDEODRIVER=x11", "DISPLAY=" + silent.x},
       "open window: X display \"" + silent.x + "\" did not answer within 5 s"},
      {"wayland chosen and a Wayland socket that never answers",
       {"SDL_VIDEODRIVER=wayland", "XDG_RUNTIME_DIR=" + silent.wayland.dir,
        "WAYLAND_DISPLAY=wayland-0"},
       "open window: initialise video: Wayland display \"wayland-0\" did not answer within 5 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> env = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"};
    env.insert(env.end(), c.env.begin(), c.env.end());
    // A display that does not answer is given up within a few seconds.
    const Output o = xtest::Run({POMALUNE_BINARY}, env, 10);
    EXPECT_EQ(o.status, 1) << "a signal counts as 128 and more, a time-out -1";
    EXPECT_EQ(o.out, "");
    std::string message;
    ASSERT_TRUE(OneStampedLine(o.err, &message));
    EXPECT_EQ(message, c.message);
  }
}

}  // namespace
