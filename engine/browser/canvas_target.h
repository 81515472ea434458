// The page's canvas as the CPU's target (engine/present/cpu_presenter.h): the canvas keeps the
// window's picture, and each band of it is put from a small buffer, so that the page's memory
// does not grow with the canvas.
#pragma once

#include <memory>

#include "engine/present/cpu_presenter.h"

namespace engine {

// The canvas the page set up (engine/browser/page.h).
std::unique_ptr<PixelTarget> MakeCanvasTarget();

}  // namespace engine
