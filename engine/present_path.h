// Which way the window shows its frames, chosen by what the machine has. Without a GPU (Mesa's
// llvmpipe, softpipe or swrast, or no GL at all) the CPU is cheapest: it rescales only what
// changed and sends only that, on X into a pixmap that the server keeps (so that the game holds
// no picture of the window's size), elsewhere into the window's own surface. Where a GPU may
// draw, an SDL renderer over GL updates its textures in part and scales on the GPU. SDL's own
// variables still decide: with SDL_RENDER_DRIVER set, that renderer; with
// SDL_FRAMEBUFFER_ACCELERATION set, SDL's window surface, which SDL then backs as the variable
// says.
#pragma once

#include <string_view>

namespace engine {

// What the X display offers for GL, asked of the server without loading a GL driver.
enum class DisplayGl {
  Unknown,        // no X display to ask (another window system)
  Software,       // no GL, or only a software rasteriser can serve it
  MaybeHardware,  // a direct-rendering extension: a GPU driver may be behind it
};

struct PresentPath {
  bool renderer = false;  // through an SDL renderer; else the window surface
  bool gl = false;        // the window is made for GL, so that the renderer need not remake it
  // A GL renderer that turns out to run on a software rasteriser gives way to the CPU.
  bool surfaceIfSoftware = false;
  // The CPU's way is the X server's pixmap, where the window can have one; else SDL's surface.
  bool xPixmap = false;
};

// The path for SDL's variables (empty when unset) and what the display offers.
PresentPath ChoosePresentPath(std::string_view renderDriver,
                              std::string_view framebufferAcceleration, DisplayGl gl);

// Whether a GL_RENDERER string names a software rasteriser.
bool IsSoftwareRasterizer(std::string_view glRenderer);

// Asks the X display named by DISPLAY.
DisplayGl ProbeDisplayGl();

}  // namespace engine
