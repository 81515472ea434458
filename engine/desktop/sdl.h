// What the desktop's SDL2 files share: SDL's objects owned, SDL's errors as the engine's, its
// rectangles and renderers' names, and the window shown at its first frame.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/size.h"

namespace engine {

struct SdlDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
template <class T>
using SdlOwned = std::unique_ptr<T, SdlDeleter>;

// "`what`: " and SDL's reason.
inline Failure<> SdlFail(std::string what) {
  // SDL fails some calls without a word (its window surface where the driver has none and
  // no renderer may stand in), and a reason is never left empty.
  const std::string why = SDL_GetError();
  return Fail(std::move(what) + ": " + (why.empty() ? "SDL gave no reason" : why));
}

inline SDL_Rect SdlRect(const PixelRect& r) {
  return {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
}

// The names of SDL's renderers, each at its index; "" for one SDL cannot describe.
inline std::vector<std::string> RendererNames() {
  std::vector<std::string> names;
  for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
    SDL_RendererInfo info{};
    names.push_back(SDL_GetRenderDriverInfo(i, &info) == 0 ? info.name : "");
  }
  return names;
}

// Shows the window, which is made hidden, at its first frame, so that no empty window shows
// before the game's picture.
inline void ShowAtFirstFrame(SDL_Window* window, bool& shown) {
  if (shown) return;
  SDL_ShowWindow(window);
  shown = true;
}

}  // namespace engine
