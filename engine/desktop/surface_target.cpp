// SDL's window surface as the CPU's target: a picture of the window's size that SDL keeps,
// written where it changed and sent in part. Its pixels must be 32 bits with a byte a colour,
// as the rescaler writes them; any other surface fails at its first frame, giving way to the
// next way of presenting.
#include <SDL.h>

#include <vector>

#include "engine/desktop/presenters.h"
#include "engine/desktop/sdl.h"

namespace engine {

namespace {

bool wholeBytes(const SDL_PixelFormat& f) {
  const auto byte = [](Uint32 mask, Uint8 shift) { return mask == (Uint32{0xff} << shift); };
  return f.BytesPerPixel == 4 && byte(f.Rmask, f.Rshift) && byte(f.Gmask, f.Gshift) &&
         byte(f.Bmask, f.Bshift);
}

class SurfaceTarget final : public PixelTarget {
 public:
  explicit SurfaceTarget(SDL_Window* window) : window_(window) {}

  // The surface's own size, which the rescaler writes: SDL makes it the window's. The window is
  // shown before its surface is got, as a compositor may size it when it maps it: that makes
  // SDL's surface invalid, and the one got after it is then drawn whole.
  Size WindowSize() override {
    ShowAtFirstFrame(window_, shown_);
    now_ = SDL_GetWindowSurface(window_);
    return now_ != nullptr ? Size{now_->w, now_->h} : Size{};
  }

  Result<bool> Prepare(int, int) override {
    // A resize gives a new surface, whose pixels are not yet drawn.
    SDL_Surface* s = now_;
    if (s == nullptr) return SdlFail("get the window's surface");
    if (s == surface_ && s->w == w_ && s->h == h_) return false;
    if (!wholeBytes(*s->format)) {
      return Fail("the window's surface has pixels of " +
                  std::string(SDL_GetPixelFormatName(s->format->format)));
    }
    surface_ = s, w_ = s->w, h_ = s->h;
    return true;
  }

  std::int64_t BandPixels() const override { return 0; }

  Picture Band(const PixelRect&) override {
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    const SDL_PixelFormat& f = *surface_->format;
    return {surface_->pixels,
            surface_->w,
            surface_->h,
            surface_->pitch,
            {f.Rshift, f.Gshift, f.Bshift, f.Amask}};
  }

  Status Put(const PixelRect& area) override {
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    sent_.push_back(SdlRect(area));
    return {};
  }

  Status Show(std::span<const PixelRect>, bool whole) override {
    const int failed =
        whole ? SDL_UpdateWindowSurface(window_)
              : SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
    sent_.clear();
    if (failed != 0) return SdlFail("send the window's surface");
    return {};
  }

  bool KeepsPicture() const override { return true; }

 private:
  SDL_Window* window_;
  SDL_Surface* now_ = nullptr;      // the surface as this frame found it
  SDL_Surface* surface_ = nullptr;  // SDL's, valid until the window's size changes
  int w_ = 0, h_ = 0;
  bool shown_ = false;
  std::vector<SDL_Rect> sent_;  // the bands written since the last frame was sent
};

}  // namespace

std::unique_ptr<PixelTarget> MakeSurfaceTarget(SDL_Window* window) {
  return std::make_unique<SurfaceTarget>(window);
}

}  // namespace engine
