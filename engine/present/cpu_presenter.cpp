#include "engine/present/cpu_presenter.h"

#include <algorithm>

namespace engine {

Status CpuPresenter::Show(const Image& screen, std::span<const PixelRect> changed) {
  const Size now = target_->WindowSize();
  const int w = std::max(now.w, 1), h = std::max(now.h, 1);
  auto lost = target_->Prepare(w, h);
  if (!lost) return Unexpected(lost.error());
  // A new size is a new fit, which the rescaler tells.
  if (rescale_.Fit(screen.w, screen.h, w, h, source_) || *lost) redraw_ = true;

  // The whole picture, or only the fit where the bars of a new picture are black already.
  const Fit& fit = rescale_.Fitted();
  const PixelRect all = *lost && target_->StartsBlack()
                            ? PixelRect{fit.x, fit.y, fit.x + fit.w, fit.y + fit.h}
                            : PixelRect{0, 0, w, h};
  const std::span<const PixelRect> areas = redraw_ ? std::span(&all, 1) : rescale_.Reached(changed);
  for (const PixelRect& area : areas) {
    if (area.Empty()) continue;
    if (Status s = put(screen, area); !s) return s;
  }
  const bool whole = redraw_ || showAll_;
  redraw_ = showAll_ = false;
  if (!whole && areas.empty()) return {};
  return target_->Show(areas, whole);
}

// `area` through the target's buffer, in bands of whole rows that fit it.
Status CpuPresenter::put(const Image& screen, const PixelRect& area) {
  const int width = area.x1 - area.x0;
  const std::int64_t most = target_->BandPixels();
  // A limit of 10000 pixels at a width of 1920 gives 5 rows a band; a width above the limit still
  // gives 1, so y advances.
  const int rows =
      most > 0 ? static_cast<int>(std::max<std::int64_t>(1, most / width)) : area.y1 - area.y0;
  for (int y = area.y0; y < area.y1; y += rows) {
    const PixelRect band{area.x0, y, area.x1, std::min(area.y1, y + rows)};
    rescale_.DrawArea(screen, target_->Band(band), band);
    if (Status s = target_->Put(band); !s) return s;
  }
  return {};
}

}  // namespace engine
