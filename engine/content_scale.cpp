/*
 * Reads the desktop's scale from the X server's resource string: a short-lived connection fetches
 * the text, and a parser that needs no display scans it line by line for a dpi entry. With no
 * usable entry the scale is 1.
 */
#include "engine/content_scale.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <charconv>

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
  double scale = 1;
  while (!resources.empty()) {
    const auto end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    // Moves past this line before any check, so that each continue below still advances.
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || trim(line.substr(0, colon)) != "Xft.dpi") continue;
    const std::string_view value = trim(line.substr(colon + 1));
    double dpi = 0;
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), dpi);
    // The whole value must be a number: 144 gives scale 1.5, while 144dpi is skipped.
    if (ec != std::errc{} || ptr != value.data() + value.size()) continue;
    const double s = dpi / BaseDpi;
    // The last valid entry wins, as in the resource database itself.
    if (s >= LeastScale && s <= GreatestScale) scale = s;
  }
  return scale;
}

double DesktopContentScale() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const char* resources = XResourceManagerString(display);
  // The string belongs to the display, so it is parsed before the connection closes.
  const double scale = resources != nullptr ? ContentScaleFromResources(resources) : 1;
  XCloseDisplay(display);
  return scale;
}

}  // namespace engine
