// Showing the kept logical screen in the window, in proportion to what changed: each frame
// only what the changed rectangles of the screen reach is rescaled and sent, a frame that
// changed nothing sends nothing, and the window is drawn whole once after a resize, an expose,
// a lost surface or texture, or a new logical size. Three ways, one interface:
// - the CPU rescales (engine/rescale.h) into a pixmap that the X server keeps, through a small
//   buffer, and copies the rectangles onto the window (engine/present_x11.cpp);
// - or into SDL's window surface, whose rectangles SDL sends;
// - an SDL renderer (GL on a GPU): the screen's texture and the sharp filter's whole-multiple
//   enlargement are updated where they changed, and the GPU draws the window.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/error.h"
#include "engine/image.h"
#include "engine/raster.h"

struct SDL_Window;

namespace engine {

class Presenter {
 public:
  virtual ~Presenter() = default;

  // Shows the frame in `screen`, of which `changed` differs from the last frame shown.
  // The first frame shown also shows the window, which was made hidden for it.
  virtual Status Show(const Image& screen, std::span<const PixelRect> changed) = 0;
  // The window's size changed, or its picture was lost: the next frame draws it whole.
  virtual void Redraw() = 0;
  // Some of the window was exposed: the next frame sends the picture whole again.
  virtual void Exposed() = 0;
  // The renderer's textures lost their contents (or all its resources, `device`).
  virtual void TexturesLost(bool device) = 0;
};

// The window surface's presenter.
std::unique_ptr<Presenter> SurfacePresenter(SDL_Window* window);

// The presenter that keeps the picture in the X server, or an error when the window is not an
// X window or its visual does not take 32-bit pixels of a byte a colour.
Result<std::unique_ptr<Presenter>> XPixmapPresenter(SDL_Window* window);

// The presenter of SDL's renderer named `driver` ("opengl", "software", ...; SDL chooses
// when it names none SDL knows), or an error when it cannot be made. With
// `refuseSoftware`, a GL renderer that runs on a software rasteriser is refused too.
Result<std::unique_ptr<Presenter>> RendererPresenter(SDL_Window* window, std::string_view driver,
                                                     bool refuseSoftware);

}  // namespace engine
