#include "engine/browser/canvas_target.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/browser/page.h"

namespace engine {

namespace {

// The most pixels a side of the canvas takes. A larger canvas box is drawn at this size and
// scaled by the browser, so that neither the canvas nor the rescaler's tables grow without end.
constexpr int LargestSide = 8192;

class CanvasTarget final : public PixelTarget {
 public:
  Size WindowSize() override {
    Size device, css;
    PageSizes(device, css);
    const int side = std::max(device.w, device.h);
    if (side <= LargestSide) return device;
    const double shrink = static_cast<double>(LargestSide) / side;
    return {std::max(1, static_cast<int>(device.w * shrink)),
            std::max(1, static_cast<int>(device.h * shrink))};
  }

  Result<bool> Prepare(int w, int h) override {
    if (w == w_ && h == h_ && !PageBlanked()) return false;
    w_ = w, h_ = h;
    PageResize(w, h);
    return true;
  }

  std::int64_t BandPixels() const override { return BandArea; }

  Picture Band(const PixelRect& area) override {
    const int width = area.x1 - area.x0, rows = area.y1 - area.y0;
    return {buffer_.data(), width, rows, width * 4, PixelLayout{}, area.x0, area.y0};
  }

  Status Put(const PixelRect& area) override {
    PagePut(buffer_.data(), area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
    return {};
  }

  // The canvas is what the page shows.
  Status Show(std::span<const PixelRect>, bool) override { return {}; }
  bool KeepsPicture() const override { return true; }
  // A canvas without alpha is opaque black when it is sized, and when its context comes back.
  bool StartsBlack() const override { return true; }

 private:
  int w_ = 0, h_ = 0;
  std::vector<std::uint32_t> buffer_ = std::vector<std::uint32_t>(BandArea);
};

}  // namespace

std::unique_ptr<PixelTarget> MakeCanvasTarget() {
  return std::make_unique<CanvasTarget>();
}

}  // namespace engine
