// A size in whole pixels: of a window, a canvas or the logical screen.
#pragma once

namespace engine {

struct Size {
  int w = 0, h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

}  // namespace engine
