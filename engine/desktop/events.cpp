/*
 * Turns what SDL has queued since the last call into calls on the input state, the gamepads and
 * the presenter. Keys, mouse buttons and fingers are passed on as events, while the pads are
 * sampled once after the queue is empty. F11 is handled here and does not reach the game.
 */
#include "engine/desktop/events.h"

#include "engine/desktop/window.h"

namespace engine {

namespace {

void toggleFullscreen(SDL_Window* window) {
  // The mask shares a bit with SDL's plain fullscreen flag, so either kind of fullscreen counts as
  // full.
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

bool PumpEvents(DesktopEvents& ev, Size logical) {
  Input& input = ev.input;
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:  // the close button, a window manager's request, SIGINT or SIGTERM
        // The rest of the queue is still handled, and no later event sets this back to true.
        open = false;
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
          // Without the repeat test, holding F11 would keep flipping the window.
          if (e.key.repeat == 0) toggleFullscreen(ev.window);
          break;
        }
        // SDL's scancodes are the USB HID usages, as the engine's keys.
        input.KeyDown(static_cast<int>(e.key.keysym.scancode), e.key.repeat != 0);
        break;
      case SDL_KEYUP:
        if (e.key.keysym.scancode == SDL_SCANCODE_F11) break;
        input.KeyUp(static_cast<int>(e.key.keysym.scancode));
        break;
      case SDL_MOUSEBUTTONDOWN:
        // A finger's press comes again as a mouse's, which is left to the finger.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          input.PointerDown(MousePointer, e.button.x, e.button.y, WindowSize(ev.window), logical);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          input.PointerUp(MousePointer);
        }
        break;
      case SDL_FINGERDOWN: {
        const Size w = WindowSize(ev.window);
        // SDL gives finger positions as fractions of the window: 0.5 across a window 1280 wide
        // becomes 640.
        input.PointerDown(TouchPointer(e.tfinger.fingerId), e.tfinger.x * w.w, e.tfinger.y * w.h, w,
                          logical);
        break;
      }
      case SDL_FINGERUP:
        input.PointerUp(TouchPointer(e.tfinger.fingerId));
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index; on removal it is an instance id.
        ev.pads.Added(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        ev.pads.Removed(e.cdevice.which, input);
        break;
      case SDL_RENDER_TARGETS_RESET:
        ev.out.TexturesLost(false);
        break;
      case SDL_RENDER_DEVICE_RESET:
        ev.out.TexturesLost(true);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys released while another window has the focus send no key-up here, so they would
            // stay held.
            input.LetGo();
            break;
          case SDL_WINDOWEVENT_CLOSE:
            open = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            ev.out.Redraw();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            ev.out.Exposed();
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  ev.pads.Sample(input);
  return open;
}

}  // namespace engine
