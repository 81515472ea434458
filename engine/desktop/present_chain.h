// The desktop's chain of ways to present (engine/present/ways.h): the first way is made at the
// first frame; a way that cannot be made, or fails at its first frame, gives way to the next,
// which draws that frame whole. Until a way has shown its first frame, what libraries print
// is kept (a GL driver that does not load says so on standard error) and the display's
// refusals are only noted: they are the way's failure, and dropped when a way works. Only
// when every way has failed does the game stop, with what each way said; a way the user
// chose that gave way to another is told as a notice (engine/base/notice.h).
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
  // already ("" when none), `said` what libraries printed while the window was made for the
  // first way.
  PresentChain(SDL_Window* window, PresentWays ways, std::string failed = "",
               std::string said = "");

  Status Show(const Image& screen, std::span<const PixelRect> changed) override;
  void Redraw() override;
  void Exposed() override;
  void TexturesLost(bool device) override;

 private:
  Result<std::unique_ptr<Presenter>> make(PresentWay way);
  Result<std::unique_ptr<Presenter>> firstFrame(PresentWay way, const Image& screen,
                                                std::span<const PixelRect> changed);
  void gaveWay(PresentWay way, const Error& why);

  SDL_Window* window_;
  PresentWays ways_;
  std::size_t next_ = 0;                // the next way to try
  std::unique_ptr<Presenter> current_;  // the way in use, once it has shown a frame
  std::string failed_;                  // what the ways that failed said
  std::string said_;                    // libraries' words from making the window, until used
};

}  // namespace engine
