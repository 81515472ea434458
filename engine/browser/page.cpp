#include "engine/browser/page.h"

#include <emscripten.h>

// clang-format off
// The canvas is Module.canvas, else the page's first canvas; its size in device pixels is
// measured at every frame, so that one canvas pixel is one pixel of the display. The browser
// gives the canvas the device pixels between its edges, each rounded to a device pixel; a
// ResizeObserver's device-pixel box says so exactly where the layout is finer than the box
// says, and is taken where it agrees with the edges to a pixel (an emulated ratio may leave it
// at the CSS size). Where the observer has no such box (WebKit throws), the edges alone say it.
// The loop's start is the performance mark "loop-start".
EM_JS(void, pageStart, (), {
  if (performance.mark) performance.mark("loop-start");
  var canvas = Module["canvas"] || document.querySelector("canvas");
  Module["canvas"] = canvas;
  Module.screenContext = canvas.getContext("2d", {alpha : false});
  Module.exactSize = null;
  if (typeof ResizeObserver == "function") {
    try {
      new ResizeObserver(function(entries) {
        var d = entries[entries.length - 1].devicePixelContentBoxSize;
        Module.exactSize = d && d.length ? [ d[0].inlineSize, d[0].blockSize ] : null;
      }).observe(canvas, {box : "device-pixel-content-box"});
    } catch (err) {
    }
  }
  // A canvas whose context the browser dropped comes back blank.
  canvas.addEventListener("contextrestored", function() { Module.canvasBlank = true; });
  canvas.focus();
});

EM_JS(void, pageSizes, (int* deviceW, int* deviceH, int* cssW, int* cssH), {
  var box = Module["canvas"].getBoundingClientRect();
  var ratio = window.devicePixelRatio || 1;
  var edges = function(from, to) { return Math.round(to * ratio) - Math.round(from * ratio); };
  var d = [ edges(box.left, box.right), edges(box.top, box.bottom) ];
  var exact = Module.exactSize;
  if (exact && Math.abs(exact[0] - d[0]) <= 1 && Math.abs(exact[1] - d[1]) <= 1) d = exact;
  Module.deviceSize = d;
  HEAP32[deviceW >> 2] = d[0];
  HEAP32[deviceH >> 2] = d[1];
  HEAP32[cssW >> 2] = Math.round(box.width);
  HEAP32[cssH >> 2] = Math.round(box.height);
});

EM_JS(int, pageBlanked, (), {
  var blank = Module.canvasBlank;
  Module.canvasBlank = false;
  return blank ? 1 : 0;
});

EM_JS(void, pageResize, (int w, int h), {
  var canvas = Module["canvas"];
  if (canvas.width != w) canvas.width = w;
  if (canvas.height != h) canvas.height = h;
});

EM_JS(void, pagePut, (const void* data, int x, int y, int w, int h), {
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, data, w * h * 4);
  Module.screenContext.putImageData(new ImageData(pixels, w, h), x, y);
});

// What the page's own scripts may watch: the ticks and frames so far, the most ticks that one
// frame ran, and the moment of the first frame as the performance mark "first-frame", when
// Module.onFirstFrame is called too.
EM_JS(void, pageCount, (int ticks, int frames), {
  Module.ticks = (Module.ticks || 0) + ticks;
  Module.frames = (Module.frames || 0) + frames;
  Module.mostTicks = Math.max(Module.mostTicks || 0, ticks);
  if (Module.frames == frames && frames > 0) {
    if (performance.mark) performance.mark("first-frame");
    if (Module.onFirstFrame) Module.onFirstFrame();
  }
});

// The page gives the rectangle as [x0, y0, x1, y1] of the logical screen, or nothing.
EM_JS(void, pageShown, (int* r), {
  var s = Module.shown;
  for (var i = 0; i < 4; i++) HEAP32[(r >> 2) + i] = s ? s[i] | 0 : 0;
});

EM_JS(void, pageStopped, (const char* why, int length), {
  var text = UTF8ToString(why, length);
  if (Module.onStop) Module.onStop(text);
  else console.error(text);
});
// clang-format on

namespace engine {

void PageStart() {
  pageStart();
}

void PageSizes(Size& device, Size& css) {
  pageSizes(&device.w, &device.h, &css.w, &css.h);
}

bool PageBlanked() {
  return pageBlanked() != 0;
}

void PageResize(int w, int h) {
  pageResize(w, h);
}

void PagePut(const void* data, int x, int y, int w, int h) {
  pagePut(data, x, y, w, h);
}

void PageCount(int ticks, int frames) {
  pageCount(ticks, frames);
}

PixelRect PageShown() {
  int r[4];
  pageShown(r);
  return {r[0], r[1], r[2], r[3]};
}

void PageStopped(std::string_view why) {
  pageStopped(why.data(), static_cast<int>(why.size()));
}

}  // namespace engine
