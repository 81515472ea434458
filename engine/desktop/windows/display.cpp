// What the desktop asks of the display, as Windows answers. Its window system tells a refused
// call by the call's own result, never later; another program cannot destroy a window of the
// game's thread; every Windows desktop has pixels of 32 bits; and which GPU draws is known only
// once a driver is loaded, so nothing is asked beforehand. The CPU's frames go through SDL's
// window surface, which is a GDI bitmap on Windows already.
#include "engine/desktop/system.h"

namespace engine {

RefusalsNoted::RefusalsNoted() = default;

RefusalsNoted::~RefusalsNoted() = default;

bool RefusalsNoted::Seen() const {
  return false;
}

void WatchWindow(SDL_Window*) {}

// A Windows window system that stops answering is told by Windows itself, which offers to end
// the program, and a console's Ctrl+C reaches SDL on a thread of its own.
void WatchLoop() {}

void LoopWent() {}

void PrepareCpuVisual() {}

DisplayGl ProbeGpu() {
  return DisplayGl::Unknown;
}

Result<std::unique_ptr<PixelTarget>> MakeSystemTarget(SDL_Window*) {
  return Fail("Windows keeps no picture of the window for the game");
}

}  // namespace engine
