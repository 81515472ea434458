// The desktop's ways of presenting (engine/present/ways.h), each made for a window: the CPU's
// targets, and SDL's renderers.
#pragma once

#include <SDL.h>

#include <memory>
#include <string_view>

#include "engine/base/error.h"
#include "engine/present/cpu_presenter.h"
#include "engine/present/presenter.h"

namespace engine {

// SDL's renderer named `driver` ("opengl", "software", ...), or an error when it cannot be
// made. With `refuseSoftware`, a GL renderer that runs on a software rasteriser is refused.
Result<std::unique_ptr<Presenter>> MakeRendererPresenter(SDL_Window* window,
                                                         std::string_view driver,
                                                         bool refuseSoftware);

// SDL's window surface, a picture of the window's size that SDL keeps and sends in part. One
// whose pixels are not 32 bits with a byte a colour fails at its first frame.
std::unique_ptr<PixelTarget> MakeSurfaceTarget(SDL_Window* window);

}  // namespace engine
