// The window's picture kept by the X server, in a pixmap of the window's size: each frame the
// window rectangles that changed are rescaled on the CPU into a small buffer shared with the
// server (or sent over the connection where memory cannot be shared), put into the pixmap, and
// copied from it onto the window. The game holds no picture of the window's size, and the
// server answers an expose from the pixmap, with nothing rescaled again.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
// Xlib's words for its own types; the engine has a Status of its own.
#undef Status
#undef Bool

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/display_loss.h"
#include "engine/present.h"
#include "engine/rescale.h"

namespace engine {

namespace {

// Window pixels that the buffer holds, 256 KiB: the changes of a frame of play many times over
// at the largest window. A larger area goes through it in bands.
constexpr int BufferPixels = 1 << 16;

// The channel's shift, if `mask` is a whole byte.
int byteShift(unsigned long mask) {
  const int shift = std::countr_zero(mask);
  return mask != 0 && mask == (0xfful << shift) && shift % 8 == 0 && shift < 32 ? shift : -1;
}

class XPixmap final : public Presenter {
 public:
  XPixmap(SDL_Window* window, Display* display, ::Window target)
      : window_(window), display_(display), window_x_(target) {}
  XPixmap(const XPixmap&) = delete;
  XPixmap& operator=(const XPixmap&) = delete;

  ~XPixmap() override {
    if (pixmap_ != 0) XFreePixmap(display_, pixmap_);
    if (gc_ != nullptr) XFreeGC(display_, gc_);
    if (shared_) {
      XShmDetach(display_, &segment_);
      XSync(display_, False);
      shmdt(segment_.shmaddr);
    }
  }

  // The window's visual must take the rescaler's pixels as they are: 32 bits, a byte each.
  engine::Status Start() {
    XWindowAttributes a{};
    if (XGetWindowAttributes(display_, window_x_, &a) == 0) return Fail("the window is gone");
    const Visual* v = a.visual;
    const int r = byteShift(v->red_mask), g = byteShift(v->green_mask), b = byteShift(v->blue_mask);
    // Xvfb's default visual is DirectColor, with the colour ramps of TrueColor.
    const bool masked = v->c_class == TrueColor || v->c_class == DirectColor;
    if (!masked || r < 0 || g < 0 || b < 0 || (a.depth != 24 && a.depth != 32)) {
      return Fail("a visual of " + std::to_string(a.depth) + " bits");
    }
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display_, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i) {
      if (formats[i].depth == a.depth) bits = formats[i].bits_per_pixel;
    }
    if (formats != nullptr) XFree(formats);
    if (bits != 32) return Fail("pixels of " + std::to_string(bits) + " bits");
    layout_ = {r, g, b,
               a.depth == 32
                   ? ~static_cast<std::uint32_t>(v->red_mask | v->green_mask | v->blue_mask)
                   : 0u};
    depth_ = a.depth;

    XGCValues values{};
    values.graphics_exposures = False;  // copies from the pixmap need no answer
    gc_ = XCreateGC(display_, window_x_, GCGraphicsExposures, &values);
    if (gc_ == nullptr) return Fail("no graphics context");

    // The image that describes a band of the buffer to Xlib. The buffer's pixels are the
    // machine's own 32-bit words.
    image_.format = ZPixmap;
    image_.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image_.bitmap_unit = 32;
    image_.bitmap_bit_order = image_.byte_order;
    image_.bitmap_pad = 32;
    image_.depth = depth_;
    image_.bits_per_pixel = 32;
    image_.red_mask = v->red_mask;
    image_.green_mask = v->green_mask;
    image_.blue_mask = v->blue_mask;
    image_.width = image_.height = 1;
    image_.bytes_per_line = 4;
    if (XInitImage(&image_) == 0) return Fail("an image Xlib does not take");
    // Shared memory needs the server on this machine, and its own byte order.
    if (XShmQueryExtension(display_) && ImageByteOrder(display_) == image_.byte_order) share();
    if (!shared_) local_.resize(BufferPixels);
    return {};
  }

  engine::Status Show(const Image& screen, std::span<const PixelRect> changed) override {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    w = std::max(w, 1), h = std::max(h, 1);
    if (w != w_ || h != h_) {
      w_ = w, h_ = h;
      makePixmap();
      redraw_ = true;
    }
    if (rescale_.Fit(screen.w, screen.h, w, h)) redraw_ = true;
    const PixelRect all{0, 0, w, h};
    const std::span<const PixelRect> areas =
        redraw_ ? std::span(&all, 1) : rescale_.Reached(changed);
    for (const PixelRect& area : areas) put(screen, area);
    if (!shown_) {
      SDL_ShowWindow(window_);
      shown_ = true;
      copyAll_ = true;
    }
    if (pixmap_ != 0) {
      if (copyAll_) {
        XCopyArea(display_, pixmap_, window_x_, gc_, 0, 0, w, h, 0, 0);
      } else {
        for (const PixelRect& r : areas) {
          XCopyArea(display_, pixmap_, window_x_, gc_, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, r.x0,
                    r.y0);
        }
      }
    }
    // The server has read the buffer before the next frame writes it.
    if (copyAll_ || !areas.empty()) XSync(display_, False);
    used_ = 0;
    redraw_ = copyAll_ = false;
    return {};
  }

  void Redraw() override { redraw_ = true; }
  // Without a pixmap nothing was kept: the picture is rescaled again.
  void Exposed() override { (pixmap_ != 0 ? copyAll_ : redraw_) = true; }
  void TexturesLost(bool) override {}

 private:
  // A segment of shared memory for the buffer, if the server can attach it.
  void share() {
    const int id = shmget(IPC_PRIVATE, BufferPixels * sizeof(std::uint32_t), IPC_CREAT | 0600);
    if (id < 0) return;
    void* at = shmat(id, nullptr, 0);
    if (at != reinterpret_cast<void*>(-1)) {
      segment_.shmid = id;
      segment_.shmaddr = static_cast<char*>(at);
      segment_.readOnly = True;
      const ProtocolErrorsExpected expected;  // a server on another machine refuses it
      XShmAttach(display_, &segment_);
      XSync(display_, False);
      shared_ = !expected.Seen();
      if (!shared_) shmdt(at);
    }
    // Gone with the last detach, even if the game is killed.
    shmctl(id, IPC_RMID, nullptr);
  }

  // A pixmap of the window's size; none when the server cannot afford it.
  void makePixmap() {
    if (pixmap_ != 0) XFreePixmap(display_, pixmap_);
    const ProtocolErrorsExpected expected;
    pixmap_ = XCreatePixmap(display_, window_x_, static_cast<unsigned>(w_),
                            static_cast<unsigned>(h_), static_cast<unsigned>(depth_));
    XSync(display_, False);
    if (expected.Seen()) pixmap_ = 0;
  }

  std::uint32_t* buffer() {
    return shared_ ? reinterpret_cast<std::uint32_t*>(segment_.shmaddr) : local_.data();
  }

  // Rescales `area` into the pixmap (or the window), in bands that fit the buffer.
  void put(const Image& screen, const PixelRect& area) {
    const int width = area.x1 - area.x0;
    const int rows = std::max(1, BufferPixels / width);
    for (int y = area.y0; y < area.y1; y += rows) {
      const PixelRect band{area.x0, y, area.x1, std::min(area.y1, y + rows)};
      const int pixels = width * (band.y1 - band.y0);
      if (shared_ && used_ + pixels > BufferPixels) {
        XSync(display_, False);  // the server has read what the buffer holds
        used_ = 0;
      }
      std::uint32_t* at = buffer() + (shared_ ? used_ : 0);
      rescale_.DrawArea(screen,
                        {at, width, band.y1 - band.y0, width * 4, layout_, band.x0, band.y0}, band);
      XImage image = image_;
      image.width = width;
      image.height = band.y1 - band.y0;
      image.bytes_per_line = width * 4;
      image.data = reinterpret_cast<char*>(at);
      const Drawable to = pixmap_ != 0 ? pixmap_ : window_x_;
      if (shared_) {
        image.obdata = reinterpret_cast<char*>(&segment_);
        XShmPutImage(display_, to, gc_, &image, 0, 0, band.x0, band.y0,
                     static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                     False);
        used_ += pixels;
      } else {
        // Xlib copies the pixels into its request: the buffer is free again at once.
        XPutImage(display_, to, gc_, &image, 0, 0, band.x0, band.y0,
                  static_cast<unsigned>(image.width), static_cast<unsigned>(image.height));
      }
    }
  }

  SDL_Window* window_;
  Display* display_;
  ::Window window_x_;
  int depth_ = 0;
  PixelLayout layout_;
  GC gc_ = nullptr;
  Pixmap pixmap_ = 0;  // the window's picture; 0 when the server could not make one
  int w_ = 0, h_ = 0;
  XImage image_{};
  XShmSegmentInfo segment_{};
  bool shared_ = false;               // the buffer is the shared segment
  std::vector<std::uint32_t> local_;  // else the buffer is here
  int used_ = 0;                      // pixels of the shared buffer not yet read by the server
  Rescaler rescale_;
  bool redraw_ = true;   // the next frame rescales the whole window
  bool copyAll_ = true;  // and copies all of the pixmap onto the window
  bool shown_ = false;
};

}  // namespace

Result<std::unique_ptr<Presenter>> XPixmapPresenter(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return Fail("keep the window's picture in the X server: not an X window");
  }
  auto out = std::make_unique<XPixmap>(window, info.info.x11.display, info.info.x11.window);
  if (engine::Status started = out->Start(); !started) {
    return Wrap("keep the window's picture in the X server: ", std::move(started.error()));
  }
  return out;
}

}  // namespace engine
