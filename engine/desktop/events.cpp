#include "engine/desktop/events.h"

#include <SDL.h>

namespace engine {

bool PumpEvents(Input& input, Presenter& out) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:  // the close button, a window manager's request, SIGINT or SIGTERM
        open = false;
        break;
      case SDL_KEYDOWN:
        // SDL's scancodes are the USB HID usages, as the engine's keys.
        input.KeyDown(static_cast<int>(e.key.keysym.scancode), e.key.repeat != 0);
        break;
      case SDL_KEYUP:
        input.KeyUp(static_cast<int>(e.key.keysym.scancode));
        break;
      case SDL_RENDER_TARGETS_RESET:
        out.TexturesLost(false);
        break;
      case SDL_RENDER_DEVICE_RESET:
        out.TexturesLost(true);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            input.LetGo();
            break;
          case SDL_WINDOWEVENT_CLOSE:
            open = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.Redraw();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            out.Exposed();
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  return open;
}

}  // namespace engine
