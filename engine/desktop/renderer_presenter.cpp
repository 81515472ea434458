// The GPU's way of presenting: an SDL renderer (GL on a GPU). The screen's texture and the
// sharp filter's whole-multiple enlargement are updated where they changed, and the GPU draws
// the window.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/desktop/presenters.h"
#include "engine/desktop/sdl.h"
#include "engine/pixels/fit.h"
#include "engine/present/ways.h"

namespace engine {

namespace {

static_assert(sizeof(Rgba) == 4, "the screen is uploaded as 4 bytes a pixel");

// Texels a side that the sharp filter's enlarged copy may take; beyond, plain nearest.
constexpr int LargestTarget = 8192;

// An SDL renderer: the screen in a streaming texture, updated where it changed; at sharp
// scales its whole-multiple enlargement in a target texture, enlarged again only where the
// screen changed; every frame that changed something draws the window whole on the GPU.
class Renderer final : public Presenter {
 public:
  Renderer(SDL_Window* window, SdlOwned<SDL_Renderer> renderer)
      : window_(window), renderer_(std::move(renderer)) {}

  Status Show(const Image& screen, std::span<const PixelRect> changed) override {
    if (!screenTexture_ || logicalW_ != screen.w || logicalH_ != screen.h) {
      if (Status made = makeScreenTexture(screen.w, screen.h); !made) return made;
    }
    const PixelRect all{0, 0, screen.w, screen.h};
    const std::span<const PixelRect> updated = upload_ ? std::span(&all, 1) : changed;
    if (updated.empty() && !redraw_ && shown_) return {};
    upload(screen, updated);
    // SDL's renderer draws nothing into a hidden window: shown first, then drawn.
    ShowAtFirstFrame(window_, shown_);
    SDL_Renderer* r = renderer_.get();
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(r, &dw, &dh);
    const Fit fit = FitScreen(dw, dh, logicalW_, logicalH_);
    SDL_Texture* big = fit.filter == Filter::Sharp ? enlargedCopy(fit.multiple) : nullptr;
    if (big != nullptr) {
      enlarge(big, enlargeAll_ ? std::span(&all, 1) : updated);
    } else {
      enlargeAll_ = true;  // the copy, kept or not, missed these changes
    }
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    const SDL_Rect dst{fit.x, fit.y, fit.w, fit.h};
    if (big != nullptr) {
      SDL_RenderCopy(r, big, nullptr, &dst);
    } else {
      SDL_SetTextureScaleMode(screenTexture_.get(), fit.filter == Filter::Linear
                                                        ? SDL_ScaleModeLinear
                                                        : SDL_ScaleModeNearest);
      SDL_RenderCopy(r, screenTexture_.get(), nullptr, &dst);
    }
    SDL_RenderPresent(r);
    redraw_ = false;
    return {};
  }
  void Redraw() override { redraw_ = true; }
  // What was drawn while the window was hidden never reached the enlarged copy either.
  void Exposed() override { redraw_ = enlargeAll_ = true; }
  void TexturesLost(bool device) override {
    if (device) {
      screenTexture_.reset();
      enlarged_.reset();
      enlargedMultiple_ = 0;
    }
    upload_ = enlargeAll_ = redraw_ = true;
  }

 private:
  Status makeScreenTexture(int w, int h) {
    enlarged_.reset();
    enlargedMultiple_ = 0;
    logicalW_ = w, logicalH_ = h;
    screenTexture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STREAMING, w, h));
    if (!screenTexture_) return SdlFail("show frame: create the screen's texture");
    // The pixels are premultiplied: copied as they are, they are the screen over black.
    SDL_SetTextureBlendMode(screenTexture_.get(), SDL_BLENDMODE_NONE);
    upload_ = redraw_ = true;
    return {};
  }

  void upload(const Image& s, std::span<const PixelRect> rects) {
    upload_ = false;
    const int pitch = s.w * static_cast<int>(sizeof(Rgba));
    for (const PixelRect& r : rects) {
      const SDL_Rect area = SdlRect(r);
      const bool whole = area.w == s.w && area.h == s.h;
      if (SDL_UpdateTexture(screenTexture_.get(), whole ? nullptr : &area, &s.At(r.x0, r.y0),
                            pitch) != 0) {
        upload_ = true;  // whole at the next frame
      }
    }
  }

  // The whole-multiple copy for the sharp filter, or null when it would be too large.
  SDL_Texture* enlargedCopy(int multiple) {
    if (enlargedMultiple_ == multiple && enlarged_) return enlarged_.get();
    enlarged_.reset();
    enlargedMultiple_ = multiple;
    enlargeAll_ = true;
    if (logicalW_ * multiple > LargestTarget || logicalH_ * multiple > LargestTarget) {
      return nullptr;
    }
    enlarged_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_TARGET, logicalW_ * multiple,
                                      logicalH_ * multiple));
    if (!enlarged_) return nullptr;
    SDL_SetTextureBlendMode(enlarged_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(enlarged_.get(), SDL_ScaleModeLinear);
    return enlarged_.get();
  }

  // Enlarges the screen's `rects` into the whole-multiple copy, by nearest.
  void enlarge(SDL_Texture* big, std::span<const PixelRect> rects) {
    SDL_Renderer* r = renderer_.get();
    const int m = enlargedMultiple_;
    SDL_SetTextureScaleMode(screenTexture_.get(), SDL_ScaleModeNearest);
    SDL_SetRenderTarget(r, big);
    for (const PixelRect& p : rects) {
      const SDL_Rect from = SdlRect(p);
      const SDL_Rect to{from.x * m, from.y * m, from.w * m, from.h * m};
      SDL_RenderCopy(r, screenTexture_.get(), &from, &to);
    }
    enlargeAll_ = false;
  }

  SDL_Window* window_;
  SdlOwned<SDL_Renderer> renderer_;
  SdlOwned<SDL_Texture> screenTexture_;  // the logical screen as uploaded
  SdlOwned<SDL_Texture> enlarged_;       // the sharp filter's whole-multiple copy
  int enlargedMultiple_ = 0;
  int logicalW_ = 0, logicalH_ = 0;
  bool upload_ = true;      // the next frame uploads the whole screen
  bool enlargeAll_ = true;  // and enlarges all of it
  bool redraw_ = true;      // and draws the window even if nothing changed
  bool shown_ = false;
};

}  // namespace

Result<std::unique_ptr<Presenter>> MakeRendererPresenter(SDL_Window* window,
                                                         std::string_view driver,
                                                         bool refuseSoftware) {
  // Only the renderer named: SDL would otherwise go on to the others, its software renderer last.
  const std::vector<std::string> names = RendererNames();
  const auto named = std::find(names.begin(), names.end(), driver);
  const int index = named != names.end() ? static_cast<int>(named - names.begin()) : -1;
  SdlOwned<SDL_Renderer> renderer(SDL_CreateRenderer(window, index, SDL_RENDERER_PRESENTVSYNC));
  if (!renderer) return SdlFail("create renderer");
  if (refuseSoftware) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer.get(), &info);
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GlRenderer = 0x1F01;  // GL_RENDERER
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name =
        std::string_view(info.name).starts_with("opengl") && getString != nullptr
            ? getString(GlRenderer)
            : nullptr;
    if (name != nullptr && IsSoftwareRasterizer(reinterpret_cast<const char*>(name))) {
      return Fail("create renderer: software rasteriser");
    }
  }
  return std::make_unique<Renderer>(window, std::move(renderer));
}

}  // namespace engine
