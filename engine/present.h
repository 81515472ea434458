// Showing the kept logical screen in the window, in proportion to what changed: each frame
// only what the changed rectangles of the screen reach is rescaled and sent, a frame that
// changed nothing sends nothing, and the window is drawn whole once after a resize, an expose,
// a lost surface or texture, or a new logical size. Two ways, one interface:
// - the window surface: the CPU rescales into it (engine/rescale.h), SDL sends the rectangles;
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

// The presenter of SDL's renderer named `driver` ("opengl", "software", ...; SDL chooses
// when it names none SDL knows), or an error when it cannot be made. With
// `refuseSoftware`, a GL renderer that runs on a software rasteriser is refused too.
Result<std::unique_ptr<Presenter>> RendererPresenter(SDL_Window* window, std::string_view driver,
                                                     bool refuseSoftware);

}  // namespace engine
