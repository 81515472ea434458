// The CPU's way of presenting, written once for every place its pixels go. The window's
// picture is kept outside the game, by a PixelTarget: the X server's pixmap, SDL's window
// surface, the page's canvas. Each frame the rescaler (engine/pixels/rescale.h) draws only the
// window rectangles that the screen's changes reach, a band at a time into the target's
// buffer, and the target shows them; the picture is rescaled whole after a resize, a new fit
// or a lost picture, and shown whole after an expose.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/base/error.h"
#include "engine/base/size.h"
#include "engine/pixels/rescale.h"
#include "engine/present/presenter.h"

namespace engine {

// Window pixels that a band of a target with a buffer of its own may have: 256 KiB of them,
// the changes of a frame of play many times over at the largest window. A larger area goes
// through the buffer in bands.
inline constexpr int BandArea = 1 << 16;

class PixelTarget {
 public:
  virtual ~PixelTarget() = default;

  // The window's size in pixels now.
  virtual Size WindowSize() = 0;
  // Makes the kept picture `w` x `h`, if it is not already; true when it no longer holds the
  // last frame's picture (a new size, a picture lost), which is then rescaled whole.
  virtual Result<bool> Prepare(int w, int h) = 0;
  // The most window pixels a band may have; 0 for any number.
  virtual std::int64_t BandPixels() const = 0;
  // Where the band `area` of the window is to be written: a picture that holds at least it.
  virtual Picture Band(const PixelRect& area) = 0;
  // The band `area`, written, goes into the kept picture.
  virtual Status Put(const PixelRect& area) = 0;
  // Shows `areas` of the kept picture in the window, or all of it when `whole`. The first frame
  // shows the window too, by this call or, where mapping it may size it, by WindowSize.
  virtual Status Show(std::span<const PixelRect> areas, bool whole) = 0;
  // Whether the kept picture answers an expose, so that nothing need be rescaled again.
  virtual bool KeepsPicture() const = 0;
  // Whether a picture that Prepare made anew is black all over, so that the bars around the
  // fitted screen are already drawn.
  virtual bool StartsBlack() const { return false; }
};

class CpuPresenter final : public Presenter {
 public:
  explicit CpuPresenter(std::unique_ptr<PixelTarget> target) : target_(std::move(target)) {}

  Status Show(const Image& screen, std::span<const PixelRect> changed) override;
  void Redraw() override { redraw_ = true; }
  void Exposed() override { (target_->KeepsPicture() ? showAll_ : redraw_) = true; }
  // Shows only the rectangle `source` of the screen from the next frame on, fitted as the
  // whole screen would be (a close-up); an empty one shows the whole screen.
  void ShowOnly(const PixelRect& source) { source_ = source; }

 private:
  Status put(const Image& screen, const PixelRect& area);

  std::unique_ptr<PixelTarget> target_;
  Rescaler rescale_;
  PixelRect source_;     // the part of the screen shown; empty for all of it
  bool redraw_ = true;   // the next frame rescales the whole window
  bool showAll_ = true;  // and shows all of it
};

}  // namespace engine
