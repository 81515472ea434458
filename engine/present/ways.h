// The ways a desktop window can show its frames, and the order they are tried in, cheapest on
// this machine first. Without a GPU (Mesa's llvmpipe, softpipe or swrast, or no GL at all) the
// CPU is cheapest: it rescales only what changed and sends only that, on X into a pixmap that
// the server keeps, so that the game holds no picture of the window's size. Where a GPU may
// draw, an SDL renderer over GL updates its textures in part and scales on the GPU. A way that
// cannot be made, or fails at its first frame, gives way to the next. SDL's own variables
// still decide when set: SDL_RENDER_DRIVER puts that renderer first, SDL_FRAMEBUFFER_ACCELERATION
// SDL's window surface, which SDL then backs as the variable says.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the X display offers for GL, asked of the server without loading a GL driver.
enum class DisplayGl {
  Unknown,        // no X display to ask (another window system)
  Software,       // no GL, or only a software rasteriser can serve it
  MaybeHardware,  // a direct-rendering extension: a GPU driver may be behind it
};

enum class PresentWay {
  Renderer,          // an SDL renderer, `PresentWays::renderer`
  XPixmap,           // the CPU, into the X server's pixmap
  WindowSurface,     // the CPU, into SDL's window surface
  SoftwareRenderer,  // SDL's own software renderer, the last resort
};

struct PresentWays {
  std::vector<PresentWay> order;  // tried first to last
  std::string renderer;           // the SDL renderer that PresentWay::Renderer makes
  bool refuseSoftwareGl = false;  // a GL renderer on a software rasteriser gives way
  const char* reason = "";        // why this order, for the log line when every way fails
  bool chosen = false;            // the first way is the user's choice, through SDL's variables

  // Whether the window is made for GL, so that the first way need not make it again.
  bool WindowForGl() const;
};

// The ways for SDL's variables (empty when unset) and what the display offers.
PresentWays ChoosePresentWays(std::string_view renderDriver,
                              std::string_view framebufferAcceleration, DisplayGl gl);

// The way's name in a log line.
const char* PresentWayName(PresentWay way);

// Whether a GL_RENDERER string names a software rasteriser.
bool IsSoftwareRasterizer(std::string_view glRenderer);

}  // namespace engine
