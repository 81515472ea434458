#include "engine/desktop/present_chain.h"

#include "engine/desktop/presenters.h"
#include "engine/desktop/x11_errors.h"

namespace engine {

namespace {

std::string wayName(PresentWay way, const PresentWays& ways) {
  if (way == PresentWay::Renderer) return "SDL's renderer \"" + ways.renderer + "\"";
  return PresentWayName(way);
}

}  // namespace

Status CheckRendererName(const std::string& driver) {
  std::string names;
  for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
    if (driver == info.name) return {};
    names += (names.empty() ? "" : ", ") + std::string(info.name);
  }
  return Fail("open window: SDL_RENDER_DRIVER is \"" + driver +
              "\", a renderer SDL does not have; it has " + (names.empty() ? "none" : names));
}

PresentChain::PresentChain(SDL_Window* window, PresentWays ways, std::string failed)
    : window_(window), ways_(std::move(ways)), failed_(std::move(failed)) {}

Status PresentChain::Show(const Image& screen, std::span<const PixelRect> changed) {
  for (;;) {
    while (!current_) {
      if (next_ >= ways_.order.size()) {
        return Fail("show frame: no way of showing the window worked (" +
                    std::string(ways_.reason) + "): " + failed_);
      }
      const PresentWay way = ways_.order[next_++];
      auto made = make(way);
      if (!made) {
        gaveWay(way, made.error());
        continue;
      }
      current_ = std::move(*made);
      currentWay_ = way;
      proven_ = false;
    }
    Status shown = current_->Show(screen, changed);
    if (shown) {
      proven_ = true;
      return {};
    }
    if (proven_) return Wrap("show frame: ", std::move(shown.error()));
    // The next way starts afresh: it draws this frame whole.
    current_.reset();
    gaveWay(currentWay_, shown.error());
  }
}

void PresentChain::Redraw() {
  if (current_) current_->Redraw();
}

void PresentChain::Exposed() {
  if (current_) current_->Exposed();
}

void PresentChain::TexturesLost(bool device) {
  if (current_) current_->TexturesLost(device);
}

Result<std::unique_ptr<Presenter>> PresentChain::make(PresentWay way) {
  switch (way) {
    case PresentWay::Renderer:
    case PresentWay::SoftwareRenderer: {
      const bool named = way == PresentWay::Renderer;
      // A GL driver that loads but that the server refuses says so as a protocol error.
      const ProtocolErrorsExpected expected;
      auto made = MakeRendererPresenter(window_, named ? ways_.renderer : "software",
                                        named && ways_.refuseSoftwareGl);
      if (made && expected.Seen()) return Fail("the display refused GL");
      return made;
    }
    case PresentWay::XPixmap: {
      auto target = MakeXPixmapTarget(window_);
      if (!target) return Unexpected(target.error());
      return std::make_unique<CpuPresenter>(std::move(*target));
    }
    case PresentWay::WindowSurface:
      break;
  }
  return std::make_unique<CpuPresenter>(MakeSurfaceTarget(window_));
}

void PresentChain::gaveWay(PresentWay way, const Error& why) {
  if (!failed_.empty()) failed_ += "; ";
  failed_ += wayName(way, ways_) + ": " + why.message;
}

}  // namespace engine
