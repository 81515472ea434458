// What the desktop's SDL2 files share: SDL's objects owned, and SDL's errors as the engine's.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/base/error.h"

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
  return Fail(std::move(what) + ": " + SDL_GetError());
}

}  // namespace engine
