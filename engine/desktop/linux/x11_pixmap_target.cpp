// The X server's pixmap as the CPU's target: the window's picture is kept by the server, in a
// pixmap of the window's size. Each frame the window rectangles that changed are rescaled into
// a small buffer shared with the server (or sent over the connection where memory cannot be
// shared), put into the pixmap, and copied from it onto the window. The game holds no picture
// of the window's size, and the server answers an expose from the pixmap.
//
// Any TrueColor visual is served: where its colours are whole bytes of 32-bit pixels (depth 24
// or 32) the rescaler writes the server's pixels as they are; for any other (8, 15, 16 or
// 30 bits) it writes bytes of R, G, B that are converted to the visual's pixels as they go.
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
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/desktop/sdl.h"
#include "engine/desktop/system.h"

namespace engine {

namespace {

// The buffer's bytes: a band at 32 bits a pixel, or one at fewer with its rows padded.
constexpr std::size_t BufferBytes = BandArea * sizeof(std::uint32_t);

// The channel's shift, if `mask` is a whole byte.
int byteShift(unsigned long mask) {
  const int shift = std::countr_zero(mask);
  return mask != 0 && mask == (0xfful << shift) && shift % 8 == 0 && shift < 32 ? shift : -1;
}

// A byte of colour as the visual's channel of `mask`, rounded to its precision.
std::array<std::uint32_t, 256> channelTable(unsigned long mask) {
  const int shift = std::countr_zero(mask);
  const std::uint32_t most = static_cast<std::uint32_t>(mask >> shift);
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t v = 0; v < 256; ++v) table[v] = (v * most + 127) / 255 << shift;
  return table;
}

class XPixmapTarget final : public PixelTarget {
 public:
  XPixmapTarget(SDL_Window* window, Display* display, ::Window target)
      : window_(window), display_(display), window_x_(target) {}
  XPixmapTarget(const XPixmapTarget&) = delete;
  XPixmapTarget& operator=(const XPixmapTarget&) = delete;

  ~XPixmapTarget() override {
    freePixmap();
    if (gc_ != nullptr) XFreeGC(display_, gc_);
    if (shared_) {
      XShmDetach(display_, &segment_);
      XSync(display_, False);
      shmdt(segment_.shmaddr);
    }
  }

  // The window's visual must be TrueColor (or DirectColor, as Xvfb's default visual is, with
  // the ramps of TrueColor), with pixels of 8, 16 or 32 bits.
  engine::Status Start() {
    XWindowAttributes a{};
    if (XGetWindowAttributes(display_, window_x_, &a) == 0) return Fail("the window is gone");
    const Visual* v = a.visual;
    const bool masked = v->c_class == TrueColor || v->c_class == DirectColor;
    if (!masked || v->red_mask == 0 || v->green_mask == 0 || v->blue_mask == 0) {
      return Fail("a visual of " + std::to_string(a.depth) + " bits without colour masks");
    }
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display_, &count);
    for (int i = 0; i < count; ++i) {
      if (formats[i].depth == a.depth) {
        bits_ = formats[i].bits_per_pixel;
        pad_ = formats[i].scanline_pad;
      }
    }
    if (formats != nullptr) XFree(formats);
    if ((bits_ != 8 && bits_ != 16 && bits_ != 32) || pad_ % 8 != 0 || pad_ == 0) {
      return Fail("pixels of " + std::to_string(bits_) + " bits");
    }
    depth_ = a.depth;
    const int r = byteShift(v->red_mask), g = byteShift(v->green_mask), b = byteShift(v->blue_mask);
    direct_ = bits_ == 32 && r >= 0 && g >= 0 && b >= 0;
    if (direct_) {
      // Bits of a 32-bit visual that are no colour are its alpha: opaque.
      layout_ = {r, g, b,
                 a.depth == 32
                     ? ~static_cast<std::uint32_t>(v->red_mask | v->green_mask | v->blue_mask)
                     : 0u};
    } else {
      layout_ = {0, 8, 16, 0};
      red_ = channelTable(v->red_mask);
      green_ = channelTable(v->green_mask);
      blue_ = channelTable(v->blue_mask);
      staging_.resize(BandArea);
    }

    XGCValues values{};
    values.graphics_exposures = False;  // copies from the pixmap need no answer
    gc_ = XCreateGC(display_, window_x_, GCGraphicsExposures, &values);
    if (gc_ == nullptr) return Fail("no graphics context");

    // The image that describes a band of the buffer to Xlib, in the machine's own byte order.
    image_.format = ZPixmap;
    image_.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image_.bitmap_unit = bits_;
    image_.bitmap_bit_order = image_.byte_order;
    image_.bitmap_pad = pad_;
    image_.depth = depth_;
    image_.bits_per_pixel = bits_;
    image_.red_mask = v->red_mask;
    image_.green_mask = v->green_mask;
    image_.blue_mask = v->blue_mask;
    image_.width = image_.height = 1;
    image_.bytes_per_line = pitch(1);
    if (XInitImage(&image_) == 0) return Fail("an image Xlib does not take");
    // Shared memory needs the server on this machine, and its own byte order.
    if (XShmQueryExtension(display_) && ImageByteOrder(display_) == image_.byte_order) share();
    if (!shared_) local_.resize(BufferBytes);
    int major = 0, minor = 0;
    int pixmaps = 0;  // Xlib's Bool
    sharedPixmaps_ = shared_ && XShmQueryVersion(display_, &major, &minor, &pixmaps) && pixmaps &&
                     XShmPixmapFormat(display_) == ZPixmap;
    return {};
  }

  Size WindowSize() override {
    Size s;
    SDL_GetWindowSizeInPixels(window_, &s.w, &s.h);
    return s;
  }

  Result<bool> Prepare(int w, int h) override {
    if (w == w_ && h == h_) return false;
    w_ = w, h_ = h;
    makePixmap();
    return true;
  }

  std::int64_t BandPixels() const override { return BandArea; }

  Picture Band(const PixelRect& area) override {
    const int width = area.x1 - area.x0, rows = area.y1 - area.y0;
    const std::size_t bytes = static_cast<std::size_t>(pitch(width)) * rows;
    if (shared_ && used_ + bytes > BufferBytes) {
      XSync(display_, False);  // the server has read what the buffer holds
      used_ = 0;
    }
    void* at = direct_ ? static_cast<void*>(buffer() + (shared_ ? used_ : 0))
                       : static_cast<void*>(staging_.data());
    return {at, width, rows, direct_ ? pitch(width) : width * 4, layout_, area.x0, area.y0};
  }

  engine::Status Put(const PixelRect& area) override {
    const int width = area.x1 - area.x0, rows = area.y1 - area.y0;
    std::uint8_t* at = buffer() + (shared_ ? used_ : 0);
    if (!direct_) convert(at, width, rows);
    XImage image = image_;
    image.width = width;
    image.height = rows;
    image.bytes_per_line = pitch(width);
    image.data = reinterpret_cast<char*>(at);
    const Drawable to = pixmap_ != 0 ? pixmap_ : window_x_;
    if (shared_) {
      image.obdata = reinterpret_cast<char*>(&segment_);
      XShmPutImage(display_, to, gc_, &image, 0, 0, area.x0, area.y0, static_cast<unsigned>(width),
                   static_cast<unsigned>(rows), False);
      used_ += static_cast<std::size_t>(image.bytes_per_line) * rows;
    } else {
      // Xlib copies the pixels into its request: the buffer is free again at once.
      XPutImage(display_, to, gc_, &image, 0, 0, area.x0, area.y0, static_cast<unsigned>(width),
                static_cast<unsigned>(rows));
    }
    return {};
  }

  engine::Status Show(std::span<const PixelRect> areas, bool whole) override {
    ShowAtFirstFrame(window_, shown_);
    if (pixmap_ != 0) {
      if (whole) {
        XCopyArea(display_, pixmap_, window_x_, gc_, 0, 0, static_cast<unsigned>(w_),
                  static_cast<unsigned>(h_), 0, 0);
      } else {
        for (const PixelRect& r : areas) {
          XCopyArea(display_, pixmap_, window_x_, gc_, r.x0, r.y0,
                    static_cast<unsigned>(r.x1 - r.x0), static_cast<unsigned>(r.y1 - r.y0), r.x0,
                    r.y0);
        }
      }
    }
    // The server has read the buffer before the next frame writes it.
    XSync(display_, False);
    used_ = 0;
    return {};
  }

  // Without a pixmap nothing was kept: the picture is rescaled again.
  bool KeepsPicture() const override { return pixmap_ != 0; }

 private:
  // Bytes a row of `width` pixels takes, padded as the server pads them.
  int pitch(int width) const {
    const int bits = width * bits_;
    return (bits + pad_ - 1) / pad_ * (pad_ / 8);
  }

  // The staged bytes of R, G, B as the visual's pixels, into `to`.
  void convert(std::uint8_t* to, int width, int rows) const {
    const std::uint32_t* from = staging_.data();
    const int rowBytes = pitch(width);
    for (int y = 0; y < rows; ++y, to += rowBytes) {
      for (int x = 0; x < width; ++x, ++from) {
        const std::uint32_t p = *from;
        const std::uint32_t px = red_[p & 0xff] | green_[(p >> 8) & 0xff] | blue_[(p >> 16) & 0xff];
        switch (bits_) {
          case 8:
            to[x] = static_cast<std::uint8_t>(px);
            break;
          case 16: {
            const auto half = static_cast<std::uint16_t>(px);
            std::memcpy(to + 2 * x, &half, 2);
            break;
          }
          default:
            std::memcpy(to + 4 * x, &px, 4);
            break;
        }
      }
    }
  }

  // A segment of shared memory for the buffer, if the server can attach it.
  void share() {
    const int id = shmget(IPC_PRIVATE, BufferBytes, IPC_CREAT | 0600);
    if (id < 0) return;
    void* at = shmat(id, nullptr, 0);
    if (at != reinterpret_cast<void*>(-1)) {
      segment_.shmid = id;
      segment_.shmaddr = static_cast<char*>(at);
      segment_.readOnly = True;
      const RefusalsNoted expected;  // a server on another machine refuses it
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
    freePixmap();
    if (sharedPixmaps_ && makeSharedPixmap()) return;
    const RefusalsNoted expected;
    pixmap_ = XCreatePixmap(display_, window_x_, static_cast<unsigned>(w_),
                            static_cast<unsigned>(h_), static_cast<unsigned>(depth_));
    XSync(display_, False);
    if (expected.Seen()) pixmap_ = 0;
  }

  // The pixmap in a segment of shared memory that only the server maps. A pixmap the server
  // makes itself comes from its heap, and its allocator keeps what the pixmaps of a larger
  // window took after they are freed (glibc's raises its threshold for giving memory back to
  // the largest block freed), so the server would stay at the size of the largest window.
  // A segment goes back to the system when the server lets go of it.
  bool makeSharedPixmap() {
    const std::size_t bytes = static_cast<std::size_t>(pitch(w_)) * static_cast<std::size_t>(h_);
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    pixmapSegment_ = {};
    pixmapSegment_.shmid = id;
    pixmapSegment_.readOnly = False;  // the server draws into it
    const RefusalsNoted expected;
    XShmAttach(display_, &pixmapSegment_);
    pixmap_ =
        XShmCreatePixmap(display_, window_x_, nullptr, &pixmapSegment_, static_cast<unsigned>(w_),
                         static_cast<unsigned>(h_), static_cast<unsigned>(depth_));
    XSync(display_, False);
    // Gone when the server detaches it, even if the game is killed.
    shmctl(id, IPC_RMID, nullptr);
    pixmapShared_ = true;
    if (!expected.Seen()) return true;
    freePixmap();
    XSync(display_, False);
    return false;
  }

  void freePixmap() {
    if (pixmap_ != 0) XFreePixmap(display_, pixmap_);
    pixmap_ = 0;
    if (pixmapShared_) XShmDetach(display_, &pixmapSegment_);
    pixmapShared_ = false;
  }

  std::uint8_t* buffer() {
    return shared_ ? reinterpret_cast<std::uint8_t*>(segment_.shmaddr) : local_.data();
  }

  SDL_Window* window_;
  Display* display_;
  ::Window window_x_;
  int depth_ = 0;
  int bits_ = 0;         // bits a pixel takes in the server's images of that depth
  int pad_ = 0;          // and the bits its rows are padded to
  bool direct_ = false;  // the rescaler writes the server's pixels; else they are converted
  PixelLayout layout_;
  std::array<std::uint32_t, 256> red_{}, green_{}, blue_{};  // a byte of colour as the pixel's
  std::vector<std::uint32_t> staging_;                       // the rescaled band, to convert
  GC gc_ = nullptr;
  Pixmap pixmap_ = 0;                // the window's picture; 0 when the server could not make one
  bool sharedPixmaps_ = false;       // the server makes pixmaps in shared memory
  bool pixmapShared_ = false;        // the pixmap's segment is attached to the server
  XShmSegmentInfo pixmapSegment_{};  // and is this one
  int w_ = 0, h_ = 0;
  XImage image_{};
  XShmSegmentInfo segment_{};
  bool shared_ = false;              // the buffer is the shared segment
  std::vector<std::uint8_t> local_;  // else the buffer is here
  std::size_t used_ = 0;             // bytes of the shared buffer not yet read by the server
  bool shown_ = false;
};

}  // namespace

Result<std::unique_ptr<PixelTarget>> MakeSystemTarget(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return Fail("not an X window");
  }
  auto out = std::make_unique<XPixmapTarget>(window, info.info.x11.display, info.info.x11.window);
  if (engine::Status started = out->Start(); !started) return Unexpected(started.error());
  return std::unique_ptr<PixelTarget>(std::move(out));
}

}  // namespace engine
