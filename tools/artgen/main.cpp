// artgen OUTDIR: draws the game's pictures and icons and writes them under OUTDIR. The repository
// keeps OUTDIR/assets and OUTDIR/docs at its root, and OUTDIR/icons (the desktop's and the
// Windows icon file) under data/.
#include <cstdio>

#include "output.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: artgen OUTDIR\n");
    return 2;
  }
  auto written = artgen::writeAll(argv[1]);
  if (!written) {
    std::fprintf(stderr, "artgen: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
