// What the window tests ask of the X server that xdotool cannot: a window manager's close
// request, a window's class, the desktop's Xft.dpi, and a watch on new windows.
//   x11_helper close WINDOW      sends WM_DELETE_WINDOW, as a window manager's close does
//   x11_helper class WINDOW      prints the window's WM_CLASS as "name class"
//   x11_helper set-dpi DPI       sets the root window's resources to "Xft.dpi: DPI"
//   x11_helper unfocus WINDOW    takes the keyboard focus away from every window
//   x11_helper watch root        prints "watching", then "created WINDOW" for every top-level
//                                window made on the display from then on, until killed
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int closeWindow(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
  return 0;
}

int printClass(Display* d, Window w) {
  XClassHint hint{};
  if (XGetClassHint(d, w, &hint) == 0) return 1;
  std::printf("%s %s\n", hint.res_name, hint.res_class);
  XFree(hint.res_name);
  XFree(hint.res_class);
  return 0;
}

int setDpi(Display* d, const char* dpi) {
  const std::string resources = std::string("Xft.dpi:\t") + dpi + "\n";
  XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()),
                  static_cast<int>(resources.size()));
  XSync(d, False);
  return 0;
}

int unfocus(Display* d) {
  XSetInputFocus(d, None, RevertToNone, CurrentTime);
  XSync(d, False);
  return 0;
}

int watchCreations(Display* d) {
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  std::printf("watching\n");
  std::fflush(stdout);
  for (;;) {
    XEvent e{};
    XNextEvent(d, &e);
    if (e.type != CreateNotify) continue;
    std::printf("created 0x%lx\n", e.xcreatewindow.window);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: x11_helper close|class|unfocus WINDOW | set-dpi DPI | watch root\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "x11_helper: cannot open the display\n");
    return 1;
  }
  const Window w = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
  int rc = 2;
  if (std::strcmp(argv[1], "close") == 0) rc = closeWindow(d, w);
  if (std::strcmp(argv[1], "class") == 0) rc = printClass(d, w);
  if (std::strcmp(argv[1], "set-dpi") == 0) rc = setDpi(d, argv[2]);
  if (std::strcmp(argv[1], "unfocus") == 0) rc = unfocus(d);
  if (std::strcmp(argv[1], "watch") == 0) rc = watchCreations(d);
  XCloseDisplay(d);
  return rc;
}
