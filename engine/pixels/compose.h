// The window's screen kept from one frame to the next: the images a frame draws onto it are
// laid only where they differ from the last frame, and the window uploads only those parts.
//
// A frame's screen starts as the last frame left it, but every drawing of the engine onto it
// sees and makes exactly what it would on a screen cleared to transparent black:
// - a first image that is the last frame's first image (the same version, size and
//   transform) is already there, under whatever the later images covered;
// - a later image that is the last frame's image at the same place is compared with a copy
//   of its pixels, and only the blocks whose pixels changed are laid again, over a copy of
//   what lay under it;
// - anything else (another draw list, other drawing onto the screen, reading it as a
//   source) first completes the screen as it must be at that point, then draws as usual.
// Images up to SmallImage pixels are compared pixel by pixel; larger ones by their version.
// The screen's pixels belong to the engine while a frame that draws images onto it is drawn:
// a frame that writes or reads them directly draws no image onto the screen, and gets it
// cleared when the frame before it did the same.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/pixels/image.h"
#include "engine/pixels/raster.h"

namespace engine {

class Compositor {
 public:
  // Images of at most this many pixels are compared pixel by pixel (the LCD is 32640).
  static constexpr std::int64_t SmallImage = 1 << 17;

  Compositor() = default;
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // The screen, w x h, for the next frame's drawing. A new size starts afresh.
  Image& BeginFrame(int w, int h);
  // Ends the frame: the rectangles of the screen that differ from the last frame's, in
  // the order to upload them; the whole screen when the last frame is not known.
  std::span<const PixelRect> EndFrame();
  // The screen as the last frame left it.
  const Image& Screen() const { return screen_; }
  // The next frame is uploaded whole: what the last one uploaded was lost.
  void Forget() { uploadAll_ = true; }

  // From the engine's drawing: `src` drawn onto the screen under `t`.
  void DrawOnScreen(const Image& src, const Transform& t);
  // From the engine's drawing: the screen is about to be read or written otherwise.
  void Settle();

 private:
  // One image that a frame drew onto the screen.
  struct Laid {
    Transform t;
    int w = 0, h = 0;
    std::uint64_t version = 0;
    PixelRect covered;         // the screen's pixels it drew
    std::vector<Rgba> pixels;  // a copy of the image, when it is small
    std::vector<Rgba> under;   // the screen under `covered` before it was drawn; not for the first
  };
  enum class Mode {
    First,     // no image drawn yet; the screen still shows the last frame
    Matching,  // every image so far was the last frame's; some later ones not yet drawn
    Fresh,     // the screen is as a cleared screen would be; images are drawn whole
    Settled,   // the frame is drawn outside the compositor: shown whole
  };

  bool sameImage(const Laid& was, const Image& src, const Transform& t) const;
  void drawFresh(const Image& src, const Transform& t);
  void drawChanges(Laid& was, const Image& src);
  void restoreUnder(std::size_t from);
  void clearAll();
  void markAll();

  Image screen_;
  Mode mode_ = Mode::Settled;
  bool known_ = false;      // laid_ describes the screen, and the frame may start from it
  bool uploadAll_ = true;   // the next frame is uploaded whole
  std::vector<Laid> laid_;  // the images of the last frame, then of this one
  std::size_t drawn_ = 0;   // images of this frame so far
  bool overlap_ = false;    // later images of this frame overlap: the next one starts fresh
  std::vector<PixelRect> dirty_;
};

}  // namespace engine
