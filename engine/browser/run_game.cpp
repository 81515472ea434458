// The browser's loop: the page's canvas is the window, the browser's animation frames drive
// the loop and KeyboardEvent.code gives the physical keys. The same contracts as the
// desktop's: 60 ticks a second whatever the display's refresh, stalls forgiven, the logical
// screen fitted in device pixels with black around it, and only what changed painted again.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/stop.h"
#include "engine/browser/canvas_target.h"
#include "engine/browser/page.h"
#include "engine/input/key_codes.h"
#include "engine/loop/frame_step.h"
#include "engine/loop/run_game.h"
#include "engine/present/cpu_presenter.h"

namespace engine {

namespace {

// The canvas, as the page names it.
constexpr const char* Canvas = "#screen";

// The loop's state, alive as long as the page.
struct Page {
  GameCallbacks game;
  std::vector<PressRegion> regions;  // the settings', which may not outlive RunGame
  Loop loop{1'000'000};              // the clock counts microseconds
  CpuPresenter out{MakeCanvasTarget()};
  unsigned padsSeen = 0;  // a bit for each gamepad that held something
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

// The gamepads of the standard mapping, as the browser has them now, read once a frame.
void samplePads(Page& p) {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int count = std::min(emscripten_get_num_gamepads(), Pads);
  unsigned seen = 0;
  for (int i = 0; i < count; ++i) {
    EmscriptenGamepadEvent pad{};
    if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected ||
        std::strcmp(pad.mapping, "standard") != 0 || pad.numButtons < 16) {
      continue;
    }
    // The standard mapping's buttons: 0 is the south one (A), 9 Start, 14 and 15 the d-pad's
    // left and right; axis 0 is the left stick across.
    const double stick = pad.numAxes > 0 ? pad.axis[0] : 0;
    p.loop.input.Pad(i, PadFrom(pad.digitalButton[14], pad.digitalButton[15], stick,
                                pad.digitalButton[0], pad.digitalButton[9]));
    seen |= 1u << i;
  }
  // A pad that is gone lets go of what it held.
  for (int i = 0; i < Pads; ++i) {
    if ((p.padsSeen & ~seen) & (1u << i)) p.loop.input.PadGone(i);
  }
  p.padsSeen = seen;
}

void frame(void* arg) {
  Page& p = *static_cast<Page*>(arg);
  samplePads(p);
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

// The logical screen's size and the canvas's, in the page's pixels, for hit-testing a pointer.
Size logicalSize() {
  const Image& screen = thePage->loop.screen.Screen();
  return {screen.w, screen.h};
}

Size canvasSize() {
  Size device, css;
  PageSizes(device, css);
  return css;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* input) {
  if (e->button != 0) return EM_FALSE;
  Input& in = *static_cast<Input*>(input);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    in.PointerDown(MousePointer, e->targetX, e->targetY, canvasSize(), logicalSize());
  } else {
    in.PointerUp(MousePointer);
  }
  return EM_FALSE;
}

// Fingers and pens on the canvas; the page's own use of them (scrolling, zooming, the mouse
// events it would make of them) is cancelled.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* input) {
  Input& in = *static_cast<Input*>(input);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const int id = TouchPointer(t.identifier);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      in.PointerDown(id, t.targetX, t.targetY, canvasSize(), logicalSize());
    } else {
      in.PointerUp(id);
    }
  }
  return EM_TRUE;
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

// A page's standard error is the browser's console, and the page itself says when the game
// has stopped.
void ShowStop(std::string_view, std::string_view) {}

// Nothing in a page lends standard error to anyone.
int StopLineFd() {
  return 2;
}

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
  thePage->regions = settings.pressRegions;
  thePage->loop.input.regions = thePage->regions;
  emscripten_set_mousedown_callback(Canvas, input, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(window, input, EM_TRUE, onMouse);
  emscripten_set_touchstart_callback(Canvas, input, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(Canvas, input, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(Canvas, input, EM_TRUE, onTouch);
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
