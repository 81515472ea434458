// What the desktop's shared parts ask of X11, on Windows: it sends no protocol errors, has no
// display connection to lose, no X display to probe and no X pixmap to present into. Each
// stand-in answers as X would where that is missing, so the present chain goes on to its next
// way.
#include "engine/desktop/presenters.h"
#include "engine/desktop/x11_errors.h"
#include "engine/desktop/x11_probe.h"
#include "engine/loop/run_game.h"

namespace engine {

ProtocolErrorsExpected::ProtocolErrorsExpected() : seenBefore_(0), previous_(nullptr) {}

ProtocolErrorsExpected::~ProtocolErrorsExpected() = default;

bool ProtocolErrorsExpected::Seen() const {
  return false;
}

void OnDisplayLost(DisplayLostHandler) {}

DisplayGl ProbeDisplayGl() {
  return DisplayGl::Unknown;
}

void PreferTrueColorVisual() {}

Result<std::unique_ptr<PixelTarget>> MakeXPixmapTarget(SDL_Window*) {
  return Fail("the window is not an X window");
}

}  // namespace engine
