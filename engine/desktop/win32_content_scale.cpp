// The desktop's content scale on Windows: the DPI of the monitor that the window opens on, the
// one under the pointer as OpenWindow places it, over 96. The program's manifest declares it
// aware of each monitor's DPI, so Windows reports that DPI and does not stretch the window's
// pixels itself.
#include <windows.h>
// After windows.h, which it needs.
#include <shellscalingapi.h>

#include "engine/desktop/content_scale.h"

namespace engine {

namespace {

constexpr double BaseDpi = 96;  // the DPI of content scale 1

}  // namespace

double DesktopContentScale() {
  POINT pointer{};
  GetCursorPos(&pointer);
  const HMONITOR monitor = MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY);
  UINT x = 0, y = 0;
  if (GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y) != S_OK || x == 0) return 1;
  return x / BaseDpi;
}

}  // namespace engine
