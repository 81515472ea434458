/*
 * Holds the window's presenter in `current_`, which is empty until one of the ways in `ways_` has
 * shown a frame. `Show` is the only method that fills it: it walks the order with `next_`, has
 * `firstFrame` make and try each way, and lets `gaveWay` add each failure to `failed_`. Once it is
 * filled, the calls go straight to that presenter and the rest of the order is left untried.
 */
#include "engine/desktop/present_chain.h"

#include <utility>

#include "engine/base/notice.h"
#include "engine/desktop/presenters.h"
#include "engine/desktop/sdl.h"
#include "engine/desktop/system.h"

namespace engine {

namespace {

std::string wayName(PresentWay way, const PresentWays& ways) {
  if (way == PresentWay::Renderer) return "SDL's renderer \"" + ways.renderer + "\"";
  return PresentWayName(way);
}

}  // namespace

// Unnamed renderers are skipped, so an empty `driver` matches none. The message starts with "open
// window: ", by which `StopWords` picks the player's words.
Status CheckRendererName(const std::string& driver) {
  std::string names;
  for (const std::string& name : RendererNames()) {
    if (name.empty()) continue;
    if (driver == name) return {};
    names += (names.empty() ? "" : ", ") + name;
  }
  return Fail("open window: SDL_RENDER_DRIVER is \"" + driver +
              "\", a renderer SDL does not have; it has " + (names.empty() ? "none" : names));
}

PresentChain::PresentChain(SDL_Window* window, PresentWays ways, std::string failed,
                           std::string said)
    : window_(window), ways_(std::move(ways)), failed_(std::move(failed)), said_(std::move(said)) {}

Status PresentChain::Show(const Image& screen, std::span<const PixelRect> changed) {
  if (current_) {
    // A way that has shown a frame is not replaced: its later failure goes to the caller, and
    // `RunGame` ends on it.
    if (Status shown = current_->Show(screen, changed); !shown) {
      return Wrap("show frame: ", std::move(shown.error()));
    }
    return {};
  }
  while (next_ < ways_.order.size()) {
    // Advanced before the attempt, so a way that fails is not tried again.
    const PresentWay way = ways_.order[next_++];
    auto shown = firstFrame(way, screen, changed);
    if (!shown) {
      gaveWay(way, shown.error());
      continue;
    }
    current_ = std::move(*shown);
    // `failed_` may hold text from the constructor, so a renderer that `RunGame` dropped before
    // this chain was made is told of too.
    if (ways_.chosen && !failed_.empty()) {
      Notice(std::string(ways_.reason) + ", which did not work (" + failed_ + "); " +
             wayName(way, ways_) + " shows the window instead");
    }
    return {};
  }
  return Fail("show frame: no way of showing the window worked (" + std::string(ways_.reason) +
              "): " + failed_);
}

// The way made and its first frame shown through it, the next way drawing that frame whole if
// this one fails. A failure ends with what libraries printed meanwhile.
Result<std::unique_ptr<Presenter>> PresentChain::firstFrame(PresentWay way, const Image& screen,
                                                            std::span<const PixelRect> changed) {
  // Taken by the first attempt whatever its outcome, so that later ways are not blamed for these
  // words.
  std::string said = std::exchange(said_, "");
  StderrKept kept;
  const RefusalsNoted expected;
  // Declared after `expected`, so a failed presenter is destroyed while refusals are still only
  // noted, and before the next way is made for the same window.
  auto made = make(way);
  Status shown = made ? (*made)->Show(screen, changed) : Status(Unexpected(made.error()));
  if (shown && expected.Seen()) shown = Fail("the display refused a request");
  const std::string now = kept.Restore();
  if (shown) return made;
  // With "a" from making the window and "b" from this attempt, the error ends in ": a; b".
  if (!now.empty()) said += (said.empty() ? "" : "; ") + now;
  if (said.empty()) return Unexpected(shown.error());
  return Fail(shown.error().message + ": " + said);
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
      const RefusalsNoted expected;
      auto made = MakeRendererPresenter(window_, named ? ways_.renderer : "software",
                                        named && ways_.refuseSoftwareGl);
      // Checked here as well as in `firstFrame`, so a refused renderer fails before it is asked to
      // show a frame.
      if (made && expected.Seen()) return Fail("the display refused GL");
      return made;
    }
    case PresentWay::XPixmap: {
      auto target = MakeSystemTarget(window_);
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
