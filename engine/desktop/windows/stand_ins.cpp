// What the desktop's shared parts ask of X11 and of POSIX, on Windows: it sends no protocol
// errors, has no display connection to lose and no window of the game's for another program
// to destroy, no X display to probe and no X pixmap to present into, and no library prints on
// standard error while a way of presenting is tried. Each stand-in answers as X would where
// that is missing, so the present chain goes on to its next way.
#include "engine/desktop/linux/stderr_kept.h"
#include "engine/desktop/linux/x11_errors.h"
#include "engine/desktop/linux/x11_probe.h"
#include "engine/desktop/presenters.h"
#include "engine/loop/run_game.h"

namespace engine {

ProtocolErrorsExpected::ProtocolErrorsExpected() : seenBefore_(0), previous_(nullptr) {}

ProtocolErrorsExpected::~ProtocolErrorsExpected() = default;

bool ProtocolErrorsExpected::Seen() const {
  return false;
}

void OnDisplayLost(DisplayLostHandler) {}

void WatchGameWindow(SDL_Window*) {}

StderrKept::StderrKept() = default;

StderrKept::~StderrKept() = default;

std::string StderrKept::Restore() {
  return "";
}

void StderrKept::Pass(const std::string&) {}

DisplayGl ProbeDisplayGl() {
  return DisplayGl::Unknown;
}

void PreferTrueColorVisual() {}

Result<std::unique_ptr<PixelTarget>> MakeXPixmapTarget(SDL_Window*) {
  return Fail("the window is not an X window");
}

}  // namespace engine
