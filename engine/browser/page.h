// The page's side of the browser platform, in the page's own script: the canvas, its size in
// device pixels, and what the page's scripts may watch. The functions are defined in
// engine/browser/page.cpp.
#pragma once

#include <string_view>

#include "engine/base/size.h"
#include "engine/pixels/raster.h"

namespace engine {

// Finds the canvas (Module.canvas, else the page's first), gives it a 2D context and starts
// watching its size.
void PageStart();
// The canvas's wanted size in device pixels, and its size in the page's own pixels.
void PageSizes(Size& device, Size& css);
// Whether the canvas was blanked since the last call.
bool PageBlanked();
// Gives the canvas `w` x `h` pixels, unless it has them already: a new size clears it.
void PageResize(int w, int h);
// Puts the `w` x `h` RGBA pixels at `data` at (x, y) of the canvas.
void PagePut(const void* data, int x, int y, int w, int h);
// Counts `ticks` ticks and `frames` frames for the page's scripts.
void PageCount(int ticks, int frames);
// The rectangle of the logical screen that the page shows now (Module.shown); empty for all
// of it.
PixelRect PageShown();
// Hands the page why the game stopped, for it to show (Module.onStop).
void PageStopped(std::string_view why);

}  // namespace engine
