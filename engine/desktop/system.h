// What the SDL desktop needs from the system it runs on, in the desktop's own words. The Linux
// desktop answers in linux/ (X11, Wayland and POSIX), the Windows one in windows/; the engine's
// build compiles one of the two, and the shared files see only this.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/error.h"
#include "engine/desktop/video.h"
#include "engine/present/cpu_presenter.h"
#include "engine/present/ways.h"

namespace engine {

// Starts SDL's video on the system's window system, unless SDL_VIDEODRIVER chose a driver.
// With no window system to reach, an error that says why.
Status StartVideo(SdlSession& sdl);

// Waits until `deadline` on the loop's clock (SDL's performance counter) in one sleep to that
// time, never spinning a core and never returning before it.
void WaitUntil(std::uint64_t deadline);

// The desktop's content scale: how many device pixels a device-independent pixel takes.
double DesktopContentScale();

// What the display offers for GL, asked before any window is made and without loading a GL
// driver: loading one costs tens of milliseconds and tens of megabytes.
DisplayGl ProbeGpu();

// Called before a window whose pixels the CPU will write is made: where the display's default
// pixels are not ones the CPU can write, the window is made with pixels it can.
void PrepareCpuVisual();

// The game's window, watched: when another program destroys it, the game ends with words that
// say so (through the handler of OnDisplayLost, engine/base/stop.h).
void WatchWindow(SDL_Window* window);

// Watches the loop from here on, from a thread of its own: SIGINT and SIGTERM close the game as
// in play, and end it within a second even while a call into the window system is blocked; a
// display that leaves the loop without a frame for 10 s ends the game through the handler of
// OnDisplayLost. Only the first call starts a watch.
void WatchLoop();
// Told by the loop once a frame that it still goes.
void LoopWent();

// The system's own target for the CPU's pixels, or an error when the window cannot have one.
Result<std::unique_ptr<PixelTarget>> MakeSystemTarget(SDL_Window* window);

// While one lives, the display's refusals of the game's requests are noted instead of ending
// the game: around an attempt whose failure the caller handles, such as making a GL context
// that may not load. A refusal may arrive after the call that caused it returned, and the
// display keeps one way of telling them for the whole process, so this is process-wide.
class RefusalsNoted {
 public:
  RefusalsNoted();
  ~RefusalsNoted();
  RefusalsNoted(const RefusalsNoted&) = delete;
  RefusalsNoted& operator=(const RefusalsNoted&) = delete;
  // Whether the display refused a request since this was made.
  bool Seen() const;

 private:
  unsigned long seenBefore_ = 0;
  void* previous_ = nullptr;  // the system's way of telling them before, put back after
};

// What libraries write to standard error while the engine tries something that may fail, such
// as a display backend: kept in memory instead of printed, so that a failure is told in the
// game's one log line, with the library's words as its cause, and not in lines of their own.
class StderrKept {
 public:
  // From here on, standard error goes to memory; where that cannot be set up, it stays as is.
  StderrKept();
  ~StderrKept();  // puts standard error back, dropping what was kept
  StderrKept(const StderrKept&) = delete;
  StderrKept& operator=(const StderrKept&) = delete;

  // Puts standard error back and gives what was written to it meanwhile, its lines trimmed and
  // joined by "; ".
  std::string Restore();

 private:
  int saved_ = -1;  // the real standard error, while kept
  int memory_ = -1;
};

}  // namespace engine
