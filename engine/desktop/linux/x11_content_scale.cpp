#include "engine/desktop/linux/x11_content_scale.h"

#include "engine/desktop/system.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <charconv>
#include <string>

namespace engine {

namespace {

constexpr double BaseDpi = 96;  // the dpi of content scale 1
// Values outside these bounds are mistakes in the resource, not monitors.
constexpr double LeastScale = 0.25;
constexpr double GreatestScale = 8;

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

double ContentScaleFromResources(std::string_view resources) {
  // Xlib's own resource database, which matches the resource as every X client does: Xft.dpi,
  // Xft*dpi, *dpi or by class, the most specific entry winning and a later one replacing its
  // like.
  XrmInitialize();
  const std::string text(resources);
  XrmDatabase db = XrmGetStringDatabase(text.c_str());
  if (db == nullptr) return 1;
  char* type = nullptr;
  XrmValue value{};
  double scale = 1;
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    const std::string_view found = trim(std::string_view(value.addr));
    double dpi = 0;
    const auto [ptr, ec] = std::from_chars(found.data(), found.data() + found.size(), dpi);
    const double s = dpi / BaseDpi;
    if (ec == std::errc{} && ptr == found.data() + found.size() && s >= LeastScale &&
        s <= GreatestScale) {
      scale = s;
    }
  }
  XrmDestroyDatabase(db);
  return scale;
}

double DesktopContentScale() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const char* resources = XResourceManagerString(display);
  const double scale = resources != nullptr ? ContentScaleFromResources(resources) : 1;
  XCloseDisplay(display);
  return scale;
}

}  // namespace engine
