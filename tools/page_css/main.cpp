// Writes the game's own values that the page's style and scripts need, as CSS custom
// properties on standard output: the LCD's three colours, the logical screen's size and the
// close-up's rectangle of it. The web build runs it when it makes the site, so that the page
// never types them again.
#include <cstdio>

#include "lib/config.h"
#include "lib/window.h"

namespace {

void colour(const char* name, engine::Rgba c) {
  std::printf("  --%s: rgb(%d, %d, %d);\n", name, c.r, c.g, c.b);
}

}  // namespace

int main() {
  const engine::PixelRect closeUp = pomalune::GameWindow().closeUp;
  std::printf("/* The game's own values (tools/page_css). */\n:root {\n");
  colour("lcd-bg", pomalune::ColorBg);
  colour("lcd-ink", pomalune::ColorFg);
  colour("lcd-dim", pomalune::ColorDim);
  std::printf("  --screen-w: %d;\n  --screen-h: %d;\n", pomalune::ScreenW, pomalune::ScreenH);
  std::printf("  --close-up: %d %d %d %d;\n}\n", closeUp.x0, closeUp.y0, closeUp.x1, closeUp.y1);
  return 0;
}
