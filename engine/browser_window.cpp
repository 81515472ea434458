// The window and the loop in a web page: the page's canvas is the window, the browser's
// animation frames drive the loop and KeyboardEvent.code gives the physical keys. The same
// contracts as the desktop's: 60 ticks a second whatever the display's refresh, stalls
// forgiven, the logical screen fitted in device pixels with black around it, and only what
// changed painted again.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/compose.h"
#include "engine/display_loss.h"
#include "engine/fit.h"
#include "engine/key_codes.h"
#include "engine/scheduler.h"
#include "engine/window.h"

// The page's side. The canvas is Module.canvas, else the page's first canvas; its size in
// device pixels is watched as the layout gives it, so that one canvas pixel is one pixel of
// the display.
EM_JS(void, pageStart, (), {
  var canvas = Module["canvas"] || document.querySelector("canvas");
  Module["canvas"] = canvas;
  Module.screenContext = canvas.getContext("2d", {alpha : false});
  var measure = function() {
    var box = canvas.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    return [ Math.round(box.width * ratio), Math.round(box.height * ratio) ];
  };
  Module.deviceSize = measure();
  if (typeof ResizeObserver === "function") {
    var watch = new ResizeObserver(function(entries) {
      var e = entries[entries.length - 1];
      var d = e.devicePixelContentBoxSize;
      Module.deviceSize = d && d.length ? [ d[0].inlineSize, d[0].blockSize ] : measure();
    });
    try {
      watch.observe(canvas, {box : "device-pixel-content-box"});
    } catch (err) {
      watch.observe(canvas);
    }
  } else {
    window.addEventListener("resize", function() { Module.deviceSize = measure(); });
  }
  canvas.focus();
});

// The canvas's wanted size in device pixels and its size in the page's own pixels.
EM_JS(void, pageSizes, (int* deviceW, int* deviceH, int* cssW, int* cssH), {
  var d = Module.deviceSize;
  HEAP32[deviceW >> 2] = d[0];
  HEAP32[deviceH >> 2] = d[1];
  var box = Module["canvas"].getBoundingClientRect();
  HEAP32[cssW >> 2] = Math.round(box.width);
  HEAP32[cssH >> 2] = Math.round(box.height);
});

// Resizes the canvas, which also clears it, and paints it black.
EM_JS(void, pageClear, (int w, int h), {
  var canvas = Module["canvas"];
  if (canvas.width != w) canvas.width = w;
  if (canvas.height != h) canvas.height = h;
  var ctx = Module.screenContext;
  ctx.fillStyle = "#000";
  ctx.fillRect(0, 0, w, h);
});

// `w` x `h` RGBA pixels at `data`, put at (x, y) of the canvas.
EM_JS(void, pagePut, (const void* data, int w, int h, int x, int y), {
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, data, w * h * 4);
  Module.screenContext.putImageData(new ImageData(pixels, w, h), x, y);
});

// What the page's own scripts may watch: the ticks and frames so far, and the moment of the
// first frame as the performance mark "first-frame".
EM_JS(void, pageCount, (int ticks, int frames), {
  Module.ticks = (Module.ticks || 0) + ticks;
  Module.frames = (Module.frames || 0) + frames;
  if (Module.frames == frames && frames > 0 && performance.mark) performance.mark("first-frame");
});

namespace engine {

namespace {

// The loop's state, alive as long as the page.
struct Page {
  GameCallbacks game;
  Keyboard keys;
  TickScheduler ticks{1'000'000};  // the clock counts microseconds
  Compositor screen;
  Size logical;
  int deviceW = 0, deviceH = 0;
  Fit fit;
  std::vector<Rgba> scaled;  // one rectangle's device pixels on its way to the canvas
};

// The device pixels that the logical rectangle `r` of `screen` covers under `fit`, into `out`
// row by row and opaque (the screen over black); the device rectangle they fill.
PixelRect ScaleRect(const Image& screen, const Fit& fit, PixelRect r, std::vector<Rgba>& out) {
  const double sx = static_cast<double>(fit.w) / screen.w;
  const double sy = static_cast<double>(fit.h) / screen.h;
  const PixelRect d{
      fit.x + std::max(0, static_cast<int>(std::floor(r.x0 * sx))),
      fit.y + std::max(0, static_cast<int>(std::floor(r.y0 * sy))),
      fit.x + std::min(fit.w, static_cast<int>(std::ceil(r.x1 * sx))),
      fit.y + std::min(fit.h, static_cast<int>(std::ceil(r.y1 * sy))),
  };
  out.resize(static_cast<std::size_t>(d.Area()));
  std::size_t i = 0;
  for (int y = d.y0; y < d.y1; ++y) {
    const int v = std::min(screen.h - 1, static_cast<int>((y - fit.y + 0.5) / sy));
    for (int x = d.x0; x < d.x1; ++x) {
      const int u = std::min(screen.w - 1, static_cast<int>((x - fit.x + 0.5) / sx));
      Rgba c = screen.At(u, v);
      c.a = 255;
      out[i++] = c;
    }
  }
  return d;
}

std::uint64_t nowMicroseconds() {
  return static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
}

bool sameFit(const Fit& a, const Fit& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.scale == b.scale;
}

// Ends the loop: nothing else runs, and the page shows the reason (standard error).
void stop(const Error& why) {
  emscripten_cancel_main_loop();
  std::fprintf(stderr, "%s\n", why.message.c_str());
}

void frame(void* arg) {
  Page& p = *static_cast<Page*>(arg);
  const int due = p.ticks.TicksDue(nowMicroseconds());
  for (int n = due; n > 0; --n) {
    p.keys.BeginTick();
    if (Status s = p.game.update(p.keys); !s) return stop(s.error());
  }

  int deviceW = 0, deviceH = 0, cssW = 0, cssH = 0;
  pageSizes(&deviceW, &deviceH, &cssW, &cssH);
  Size want = p.game.layout(cssW, cssH);
  want.w = std::max(1, want.w);
  want.h = std::max(1, want.h);
  const Fit fit = FitScreen(deviceW, deviceH, want.w, want.h);
  const bool resized = deviceW != p.deviceW || deviceH != p.deviceH ||
                       want.w != p.logical.w || want.h != p.logical.h || !sameFit(fit, p.fit);
  if (resized) {
    p.deviceW = deviceW;
    p.deviceH = deviceH;
    p.logical = want;
    p.fit = fit;
    pageClear(deviceW, deviceH);
    p.screen.Forget();
  }

  p.game.draw(p.screen.BeginFrame(p.logical.w, p.logical.h));
  for (const PixelRect& r : p.screen.EndFrame()) {
    const PixelRect out = ScaleRect(p.screen.Screen(), p.fit, r, p.scaled);
    if (!out.Empty()) pagePut(p.scaled.data(), out.x1 - out.x0, out.y1 - out.y0, out.x0, out.y0);
  }
  pageCount(due, 1);
}

Keyboard* pageKeys = nullptr;  // the running page's, for the event handlers

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  const KeyCode k = KeyFromCode(e->code);
  if (k.scancode < 0) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
    if (!e->repeat) pageKeys->Press(k.scancode);
  } else {
    pageKeys->Release(k.scancode);
  }
  // The page's shortcuts with Ctrl, Alt or the system key stay the browser's.
  return k.claimed && !e->ctrlKey && !e->altKey && !e->metaKey ? EM_TRUE : EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
  pageKeys->ReleaseAll();
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (e->hidden) pageKeys->ReleaseAll();
  return EM_FALSE;
}

}  // namespace

// There is no display connection in a page to lose.
void OnDisplayLost(DisplayLostHandler) {}

Status RunGame(const GameCallbacks& game, const WindowSettings& settings) {
  // The page outlives every frame; it is never freed.
  Page* page = new Page{.game = game};
  pageKeys = &page->keys;
  emscripten_set_window_title(settings.title.c_str());
  pageStart();
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, nullptr, EM_TRUE, onKey);
  emscripten_set_keyup_callback(window, nullptr, EM_TRUE, onKey);
  emscripten_set_blur_callback(window, nullptr, EM_TRUE, onBlur);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
  // Every animation frame, from now until the page closes: this call does not return.
  emscripten_set_main_loop_arg(frame, page, 0, EM_TRUE);
  return {};
}

}  // namespace engine
