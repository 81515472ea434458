// The browser's loop: the page's canvas is the window, the browser's animation frames drive
// the loop and KeyboardEvent.code gives the physical keys. The same contracts as the
// desktop's: 60 ticks a second whatever the display's refresh, stalls forgiven, the logical
// screen fitted in device pixels with black around it, and only what changed painted again.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdio>

#include "engine/browser/canvas_target.h"
#include "engine/browser/page.h"
#include "engine/input/key_codes.h"
#include "engine/loop/frame_step.h"
#include "engine/loop/run_game.h"
#include "engine/present/cpu_presenter.h"

namespace engine {

namespace {

// The loop's state, alive as long as the page.
struct Page {
  GameCallbacks game;
  Loop loop{1'000'000};  // the clock counts microseconds
  CpuPresenter out{MakeCanvasTarget()};
};

// The page's one loop, for the page's buttons to reach.
Page* thePage = nullptr;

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
  Size device, css;
  PageSizes(device, css);
  auto f = StepFrame(p.loop, p.game, nowMicroseconds(), css);
  if (!f) return stop(f.error());
  if (device.w > 0 && device.h > 0) {
    if (Status s = p.out.Show(*f->screen, f->changed); !s) return stop(s.error());
  }
  PageCount(f->ticks, 1);
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* input) {
  Input& in = *static_cast<Input*>(input);
  const KeyCode k = KeyFromCode(e->code);
  if (k.scancode < 0) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
    in.KeyDown(k.scancode, e->repeat);
  } else {
    in.KeyUp(k.scancode);
  }
  // The page's shortcuts with Ctrl, Alt or the system key stay the browser's.
  return k.claimed && !e->ctrlKey && !e->altKey && !e->metaKey ? EM_TRUE : EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* input) {
  static_cast<Input*>(input)->LetGo();
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* input) {
  if (e->hidden) static_cast<Input*>(input)->LetGo();
  return EM_FALSE;
}

}  // namespace

// There is no display connection in a page to lose.
void OnDisplayLost(DisplayLostHandler) {}

Status RunGame(const GameCallbacks& game, const WindowSettings& settings) {
  // The page outlives every frame; it is never freed.
  thePage = new Page{.game = game};
  emscripten_set_window_title(settings.title.c_str());
  PageStart();
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  Input* input = &thePage->loop.input;
  emscripten_set_keydown_callback(window, input, EM_TRUE, onKey);
  emscripten_set_keyup_callback(window, input, EM_TRUE, onKey);
  emscripten_set_blur_callback(window, input, EM_TRUE, onBlur);
  emscripten_set_visibilitychange_callback(input, EM_TRUE, onVisibility);
  // Every animation frame, from now until the page closes: this call does not return.
  emscripten_set_main_loop_arg(frame, thePage, 0, EM_TRUE);
  return {};
}

}  // namespace engine

// The page's own buttons: control 0 is Left, 1 Right and 2 Start; `held` 1 holds it and 0 lets
// go of it. Before the game runs, and for any other control, it does nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void pomalune_hold(int control, int held) {
  if (engine::thePage == nullptr || control < 0 || control > 2) return;
  engine::thePage->loop.input.Hold(static_cast<engine::Control>(control), held != 0);
}
