// Showing the kept logical screen in the window, in proportion to what changed: each frame
// only what the changed rectangles of the screen reach is rescaled and sent, a frame that
// changed nothing sends nothing, and the window is drawn whole once after a resize, an expose,
// a lost picture or texture, or a new logical size. Two kinds behind one interface: the CPU's
// (engine/present/cpu_presenter.h), which rescales into a picture kept outside the game, and
// the GPU's (an SDL renderer on the desktop).
#pragma once

#include <span>

#include "engine/base/error.h"
#include "engine/pixels/image.h"
#include "engine/pixels/raster.h"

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
  // A GPU's textures lost their contents (or all its resources, `device`).
  virtual void TexturesLost(bool device) { (void)device; }
};

}  // namespace engine
