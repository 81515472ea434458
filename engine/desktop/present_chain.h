// The desktop's chain of ways to present (engine/present/ways.h): the first way is made at the
// first frame; a way that cannot be made, or fails at its first frame, gives way to the next,
// which draws that frame whole. Only when every way has failed does the game stop, with what
// each way said.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/base/error.h"
#include "engine/present/presenter.h"
#include "engine/present/ways.h"

namespace engine {

// An error naming the renderers SDL has when `driver` is not one of them.
Status CheckRendererName(const std::string& driver);

class PresentChain final : public Presenter {
 public:
  // The ways of `ways` for `window`, in order; `failed` tells of ways that were passed over
  // already ("" when none).
  PresentChain(SDL_Window* window, PresentWays ways, std::string failed = "");

  Status Show(const Image& screen, std::span<const PixelRect> changed) override;
  void Redraw() override;
  void Exposed() override;
  void TexturesLost(bool device) override;

 private:
  Result<std::unique_ptr<Presenter>> make(PresentWay way);
  void gaveWay(PresentWay way, const Error& why);

  SDL_Window* window_;
  PresentWays ways_;
  std::size_t next_ = 0;                // the next way to try
  std::unique_ptr<Presenter> current_;  // the way in use, if any
  PresentWay currentWay_ = PresentWay::Renderer;
  bool proven_ = false;  // the way in use has shown a frame
  std::string failed_;   // what the ways that failed said
};

}  // namespace engine
