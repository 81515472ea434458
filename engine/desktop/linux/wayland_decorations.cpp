// libdecor looks for its plugins in LIBDECOR_PLUGIN_DIR, else in libdecor/plugins-1 beside
// itself, and loads each shared library there.
#include "engine/desktop/linux/wayland_decorations.h"

#include <dlfcn.h>
#include <limits.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/desktop/video.h"

namespace engine {

namespace {

// The folder that the library SDL's Wayland driver loads (by this name) was found in; "" when
// it is not installed.
std::string libdecorFolder() {
  void* library = dlopen("libdecor-0.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return "";
  char origin[PATH_MAX] = {};
  const bool found = dlinfo(library, RTLD_DI_ORIGIN, origin) == 0;
  dlclose(library);
  return found ? origin : "";
}

}  // namespace

bool DecorationsLackPlugins() {
  std::string folder = EnvOr("LIBDECOR_PLUGIN_DIR");
  if (folder.empty()) {
    const std::string beside = libdecorFolder();
    if (beside.empty()) return false;
    folder = beside + "/libdecor/plugins-1";
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".so") return false;
  }
  return true;
}

}  // namespace engine
