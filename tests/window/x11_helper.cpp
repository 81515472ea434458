// What the window tests ask of the X server that xdotool cannot: a window's picture, a window
// manager's close request, a window's class, the desktop's Xft.dpi, and a watch on new windows.
// An X error (a window that is gone, one not shown) ends the helper with status 1 and the
// error on standard error.
//   x11_helper capture WINDOW FILE
//                                writes the window's picture to FILE as a binary PPM, read
//                                with XGetImage (a DirectColor window's colours through its
//                                colour map): no grab, so a dead window cannot block the
//                                display; fails unless the window is shown wholly on screen,
//                                and, for a window of 32 bits, unless every pixel is opaque
//   x11_helper close WINDOW      sends WM_DELETE_WINDOW, as a window manager's close does
//   x11_helper destroy WINDOW    destroys the window, as a hostile or broken client may
//   x11_helper class WINDOW      prints the window's WM_CLASS as "name class"
//   x11_helper set-dpi DPI       sets the root window's resources to "Xft.dpi: DPI"
//   x11_helper unfocus WINDOW    takes the keyboard focus away from every window
//   x11_helper visual DEPTH      prints the id of a TrueColor visual of DEPTH bits, as
//                                SDL_VIDEO_X11_VISUALID takes it
//   x11_helper watch root        prints "watching", then "created WINDOW" and "mapped WINDOW"
//                                for every top-level window made and shown on the display
//                                from then on, until killed
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int failOnXError(Display* d, XErrorEvent* e) {
  char text[256] = "";
  XGetErrorText(d, e->error_code, text, sizeof text);
  std::fprintf(stderr, "x11_helper: X error: %s (request %d)\n", text, e->request_code);
  std::exit(1);
}

// The 8-bit value of the channel that `mask` selects in `pixel`.
unsigned channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long top = mask >> shift;
  return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / top);
}

// A DirectColor colour map's table for the channel of `mask`: the colour that each value of
// the channel's bits shows, asked of the server in one request.
struct ChannelMap {
  using Part = unsigned short XColor::*;  // red, green or blue
  ChannelMap() = default;
  ChannelMap(Display* d, Colormap map, unsigned long channelMask, Part part) : mask(channelMask) {
    while (mask != 0 && ((mask >> shift) & 1) == 0) ++shift;
    std::vector<XColor> cells(mask != 0 ? (mask >> shift) + 1 : 0);
    for (std::size_t v = 0; v < cells.size(); ++v) cells[v].pixel = v << shift;
    if (!cells.empty()) XQueryColors(d, map, cells.data(), static_cast<int>(cells.size()));
    for (const XColor& c : cells) shown.push_back(static_cast<unsigned char>(c.*part >> 8));
  }
  unsigned char Shown(unsigned long pixel) const {
    return mask != 0 ? shown[(pixel & mask) >> shift] : 0;
  }
  unsigned long mask = 0;
  int shift = 0;
  std::vector<unsigned char> shown;
};

int capture(Display* d, Window w, const char* path) {
  XWindowAttributes a{};
  if (XGetWindowAttributes(d, w, &a) == 0) return 1;
  if (a.map_state != IsViewable) {
    std::fprintf(stderr, "x11_helper: the window is not shown\n");
    return 1;
  }
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(d, w, a.root, 0, 0, &x, &y, &child);
  if (x < 0 || y < 0 || x + a.width > WidthOfScreen(a.screen) ||
      y + a.height > HeightOfScreen(a.screen)) {
    std::fprintf(stderr, "x11_helper: the window is not wholly on the screen\n");
    return 1;
  }
  XImage* img = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width),
                          static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (img == nullptr) return 1;
  std::vector<unsigned char> rgb(static_cast<std::size_t>(a.width) * a.height * 3);
  // A window of 32 bits has an alpha channel, which a compositing desktop would show through:
  // every pixel of a game's window must be opaque.
  const unsigned long alpha =
      a.depth == 32 ? 0xfffffffful & ~(img->red_mask | img->green_mask | img->blue_mask) : 0;
  const bool directColor = a.visual->c_class == DirectColor;
  std::array<ChannelMap, 3> maps;
  if (directColor) {
    maps = {ChannelMap(d, a.colormap, img->red_mask, &XColor::red),
            ChannelMap(d, a.colormap, img->green_mask, &XColor::green),
            ChannelMap(d, a.colormap, img->blue_mask, &XColor::blue)};
  }
  std::size_t i = 0;
  for (int row = 0; row < a.height; ++row) {
    for (int col = 0; col < a.width; ++col) {
      const unsigned long p = XGetPixel(img, col, row);
      if ((p & alpha) != alpha) {
        std::fprintf(stderr, "x11_helper: pixel (%d, %d) is not opaque\n", col, row);
        XDestroyImage(img);
        return 1;
      }
      if (directColor) {
        // The colour shown is the colour map's, a table per channel, which need not be a ramp.
        for (const ChannelMap& c : maps) rgb[i++] = c.Shown(p);
        continue;
      }
      rgb[i++] = static_cast<unsigned char>(channel(p, img->red_mask));
      rgb[i++] = static_cast<unsigned char>(channel(p, img->green_mask));
      rgb[i++] = static_cast<unsigned char>(channel(p, img->blue_mask));
    }
  }
  XDestroyImage(img);
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return 1;
  std::fprintf(out, "P6\n%d %d\n255\n", a.width, a.height);
  const bool written = std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
  return std::fclose(out) == 0 && written ? 0 : 1;
}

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

int destroy(Display* d, Window w) {
  XDestroyWindow(d, w);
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

int printVisual(Display* d, const char* depth) {
  XVisualInfo want{};
  want.screen = DefaultScreen(d);
  want.depth = std::atoi(depth);
  want.c_class = TrueColor;
  int n = 0;
  XVisualInfo* found =
      XGetVisualInfo(d, VisualScreenMask | VisualDepthMask | VisualClassMask, &want, &n);
  if (found == nullptr) return 1;
  std::printf("0x%lx\n", found[0].visualid);
  XFree(found);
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
    if (e.type == CreateNotify) std::printf("created 0x%lx\n", e.xcreatewindow.window);
    if (e.type == MapNotify) std::printf("mapped 0x%lx\n", e.xmap.window);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool capturing = argc == 4 && std::strcmp(argv[1], "capture") == 0;
  if (argc != 3 && !capturing) {
    std::fprintf(stderr,
                 "usage: x11_helper capture WINDOW FILE | close|destroy|class|unfocus WINDOW | "
                 "set-dpi DPI | visual DEPTH | watch root\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "x11_helper: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(failOnXError);
  const Window w = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
  int rc = 2;
  if (capturing) rc = capture(d, w, argv[3]);
  if (std::strcmp(argv[1], "close") == 0) rc = closeWindow(d, w);
  if (std::strcmp(argv[1], "destroy") == 0) rc = destroy(d, w);
  if (std::strcmp(argv[1], "class") == 0) rc = printClass(d, w);
  if (std::strcmp(argv[1], "set-dpi") == 0) rc = setDpi(d, argv[2]);
  if (std::strcmp(argv[1], "unfocus") == 0) rc = unfocus(d);
  if (std::strcmp(argv[1], "visual") == 0) rc = printVisual(d, argv[2]);
  if (std::strcmp(argv[1], "watch") == 0) rc = watchCreations(d);
  XCloseDisplay(d);
  return rc;
}
