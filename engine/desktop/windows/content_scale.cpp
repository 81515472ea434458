// The desktop's content scale on Windows: the DPI of the monitor that the window opens on, the
// one under the pointer as OpenWindow places it, over 96. The program's manifest declares it
// aware of each monitor's DPI, so Windows reports that DPI and does not stretch the window's
// pixels itself.
#include <windows.h>
// After windows.h, which it needs.
#include <shellscalingapi.h>

#include "engine/desktop/system.h"

namespace engine {

namespace {

constexpr double BaseDpi = 96;  // the DPI of content scale 1

// The monitor's DPI through GetDpiForMonitor, which Windows 8.1 brought: it is looked up when
// asked for, so that the program still starts on older systems; 0 where it is missing.
UINT monitorDpi(HMONITOR monitor) {
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
  const HMODULE shcore = LoadLibraryW(L"shcore.dll");
  if (shcore == nullptr) return 0;
  // Through a function type without parameters, as GetProcAddress's own is meant to be used.
  const auto get = reinterpret_cast<GetDpiForMonitorFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(shcore, "GetDpiForMonitor")));
  UINT x = 0, y = 0;
  if (get == nullptr || get(monitor, MDT_EFFECTIVE_DPI, &x, &y) != S_OK) x = 0;
  FreeLibrary(shcore);
  return x;
}

// The system's DPI, which stands for every monitor before Windows 8.1.
UINT systemDpi() {
  const HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 0;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 0;
}

}  // namespace

double DesktopContentScale() {
  POINT pointer{};
  GetCursorPos(&pointer);
  UINT dpi = monitorDpi(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY));
  if (dpi == 0) dpi = systemDpi();
  return dpi != 0 ? dpi / BaseDpi : 1;
}

}  // namespace engine
