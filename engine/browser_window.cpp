// The window and the loop in a web page: the page's canvas is the window, the browser's
// animation frames drive the loop and KeyboardEvent.code gives the physical keys. The same
// contracts as the desktop's: 60 ticks a second whatever the display's refresh, stalls
// forgiven, the logical screen fitted in device pixels with black around it, and only what
// changed painted again.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "engine/compose.h"
#include "engine/display_loss.h"
#include "engine/fit.h"
#include "engine/key_codes.h"
#include "engine/rescale.h"
#include "engine/scheduler.h"
#include "engine/window.h"

// clang-format off
// The page's side. The canvas is Module.canvas, else the page's first canvas; its size in
// device pixels is watched as the layout gives it, so that one canvas pixel is one pixel of
// the display. The device-pixel box is exact where the CSS box times the ratio is fractional;
// it is taken where the two agree (an emulated ratio may leave it at the CSS size).
EM_JS(void, pageStart, (), {
  var canvas = Module["canvas"] || document.querySelector("canvas");
  Module["canvas"] = canvas;
  Module.screenContext = canvas.getContext("2d", {alpha : false});
  var measure = function(exact) {
    var box = canvas.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    var w = box.width * ratio, h = box.height * ratio;
    if (exact && Math.abs(exact[0] - w) < 1 && Math.abs(exact[1] - h) < 1) return exact;
    return [ Math.round(w), Math.round(h) ];
  };
  Module.deviceSize = measure(null);
  if (typeof ResizeObserver == "function") {
    var watch = new ResizeObserver(function(entries) {
      var d = entries[entries.length - 1].devicePixelContentBoxSize;
      Module.deviceSize = measure(d && d.length ? [ d[0].inlineSize, d[0].blockSize ] : null);
    });
    try {
      watch.observe(canvas, {box : "device-pixel-content-box"});
    } catch (err) {
      watch.observe(canvas);
    }
  }
  window.addEventListener("resize", function() { Module.deviceSize = measure(null); });
  // A canvas whose context the browser dropped comes back blank.
  canvas.addEventListener("contextrestored", function() { Module.canvasBlank = true; });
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

// Whether the canvas was blanked since the last call.
EM_JS(int, pageBlanked, (), {
  var blank = Module.canvasBlank;
  Module.canvasBlank = false;
  return blank ? 1 : 0;
});

// Gives the canvas the size `w` x `h`, unless it has it already: a new size clears it.
EM_JS(void, pageResize, (int w, int h), {
  var canvas = Module["canvas"];
  if (canvas.width != w) canvas.width = w;
  if (canvas.height != h) canvas.height = h;
});

// Puts the rectangle (x, y, w, h) of the `pictureW` x `pictureH` RGBA picture at `data` at the
// same place of the canvas.
EM_JS(void, pagePut, (const void* data, int pictureW, int pictureH, int x, int y, int w, int h), {
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, data, pictureW * pictureH * 4);
  Module.screenContext.putImageData(new ImageData(pixels, pictureW, pictureH), 0, 0, x, y, w, h);
});

// What the page's own scripts may watch: the ticks and frames so far, the most ticks that one
// frame ran, and the moment of the first frame as the performance mark "first-frame".
EM_JS(void, pageCount, (int ticks, int frames), {
  Module.ticks = (Module.ticks || 0) + ticks;
  Module.frames = (Module.frames || 0) + frames;
  Module.mostTicks = Math.max(Module.mostTicks || 0, ticks);
  if (Module.frames == frames && frames > 0 && performance.mark) performance.mark("first-frame");
});
// clang-format on

namespace engine {

namespace {

// The loop's state, alive as long as the page.
struct Page {
  GameCallbacks game;
  Keyboard keys;
  TickScheduler ticks{1'000'000};  // the clock counts microseconds
  Compositor screen;
  Rescaler rescaler;
  // The canvas's pixels as last put, one device pixel each.
  std::vector<std::uint32_t> canvas;
  int canvasW = 0, canvasH = 0;

  Picture picture() { return {canvas.data(), canvasW, canvasH, canvasW * 4, PixelLayout{}}; }
  void put(const PixelRect& r) {
    pagePut(canvas.data(), canvasW, canvasH, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  }
};

std::uint64_t nowMicroseconds() {
  return static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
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
  const Size logical = p.game.layout(cssW, cssH);
  const int w = std::max(1, logical.w), h = std::max(1, logical.h);
  Image& screen = p.screen.BeginFrame(w, h);
  p.game.draw(screen);
  const std::span<const PixelRect> changed = p.screen.EndFrame();
  if (deviceW <= 0 || deviceH <= 0) return pageCount(due, 1);

  // A new fit or canvas size, or a blanked canvas, paints the canvas whole, bars and all;
  // otherwise only the canvas pixels that the screen's changes reach are painted again.
  const bool refit = p.rescaler.Fit(w, h, deviceW, deviceH);
  if (refit || deviceW != p.canvasW || deviceH != p.canvasH || pageBlanked()) {
    p.canvasW = deviceW;
    p.canvasH = deviceH;
    p.canvas.assign(static_cast<std::size_t>(deviceW) * deviceH, 0);
    pageResize(deviceW, deviceH);
    p.rescaler.DrawWhole(p.screen.Screen(), p.picture());
    p.put({0, 0, deviceW, deviceH});
  } else {
    for (const PixelRect& r : p.rescaler.Draw(p.screen.Screen(), changed, p.picture())) p.put(r);
  }
  pageCount(due, 1);
}

// The event handlers get the page's keyboard.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* keyboard) {
  Keyboard& keys = *static_cast<Keyboard*>(keyboard);
  const KeyCode k = KeyFromCode(e->code);
  if (k.scancode < 0) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
    if (!e->repeat) keys.Press(k.scancode);
  } else {
    keys.Release(k.scancode);
  }
  // The page's shortcuts with Ctrl, Alt or the system key stay the browser's.
  return k.claimed && !e->ctrlKey && !e->altKey && !e->metaKey ? EM_TRUE : EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* keyboard) {
  static_cast<Keyboard*>(keyboard)->ReleaseAll();
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* keyboard) {
  if (e->hidden) static_cast<Keyboard*>(keyboard)->ReleaseAll();
  return EM_FALSE;
}

}  // namespace

// There is no display connection in a page to lose.
void OnDisplayLost(DisplayLostHandler) {}

Status RunGame(const GameCallbacks& game, const WindowSettings& settings) {
  // The page outlives every frame; it is never freed.
  Page* page = new Page{.game = game};
  emscripten_set_window_title(settings.title.c_str());
  pageStart();
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  Keyboard* keys = &page->keys;
  emscripten_set_keydown_callback(window, keys, EM_TRUE, onKey);
  emscripten_set_keyup_callback(window, keys, EM_TRUE, onKey);
  emscripten_set_blur_callback(window, keys, EM_TRUE, onBlur);
  emscripten_set_visibilitychange_callback(keys, EM_TRUE, onVisibility);
  // Every animation frame, from now until the page closes: this call does not return.
  emscripten_set_main_loop_arg(frame, page, 0, EM_TRUE);
  return {};
}

}  // namespace engine
