// Which way the window presents: SDL's own variables first, then what the display offers.
#include "engine/present_path.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using engine::DisplayGl;

// Checks a table of machines against ChoosePresentPath, which turns two SDL settings and the kind
// of GL on the display into four flags. Each row gives the three inputs and the flags expected
// from them. A named render driver decides first, then a set acceleration value, and the display
// counts only when both are empty.
struct Case {
  const char* name;
  const char* renderDriver;  // SDL_RENDER_DRIVER, "" when unset
  const char* acceleration;  // SDL_FRAMEBUFFER_ACCELERATION
  DisplayGl gl;
  bool renderer, windowForGl, surfaceIfSoftware, xPixmap;
};

// GoogleTest finds this by argument type and would otherwise print the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ChoosePresentPath : public ::testing::TestWithParam<Case> {};

TEST_P(ChoosePresentPath, FollowsSdlsVariablesThenTheDisplay) {
  const Case& c = GetParam();
  const engine::PresentPath p = engine::ChoosePresentPath(c.renderDriver, c.acceleration, c.gl);
  EXPECT_EQ(p.renderer, c.renderer);
  EXPECT_EQ(p.gl, c.windowForGl);
  EXPECT_EQ(p.surfaceIfSoftware, c.surfaceIfSoftware);
  EXPECT_EQ(p.xPixmap, c.xPixmap);
}

// With both settings empty, the X pixmap is expected for Software and MaybeHardware but not for
// Unknown. Acceleration "0" and "1" give the same result, all flags false: being set is what
// matters.
INSTANTIATE_TEST_SUITE_P(
    Machines, ChoosePresentPath,
    ::testing::Values(
        Case{"softwareRasteriserGetsTheServersPixmap", "", "", DisplayGl::Software, false, false,
             false, true},
        Case{"aGpuMayDrawGl", "", "", DisplayGl::MaybeHardware, true, true, true, true},
        Case{"anotherWindowSystemTriesGlThenTheSurface", "", "", DisplayGl::Unknown, true, true,
             true, false},
        Case{"aNamedGlRendererIsKept", "opengl", "", DisplayGl::Software, true, true, false, false},
        Case{"sdlsSoftwareRendererNamed", "software", "", DisplayGl::MaybeHardware, true, false,
             false, false},
        Case{"accelerationSetMeansSdlsSurface", "", "1", DisplayGl::MaybeHardware, false, false,
             false, false},
        Case{"accelerationOffMeansSdlsSurfaceToo", "", "0", DisplayGl::Software, false, false,
             false, false},
        Case{"aRendererNamedWinsOverAcceleration", "opengles2", "0", DisplayGl::Software, true,
             true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IsSoftwareRasterizer, KnowsMesasSoftwareRenderers) {
  for (const char* s :
       {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast", "Software Rasterizer"}) {
    EXPECT_TRUE(engine::IsSoftwareRasterizer(s)) << s;
  }
  // The first name contains "LLVM" although it is a real GPU, so matching must not rest on that
  // word alone.
  for (const char* s :
       {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)",
        "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060/PCIe/SSE2", "virgl"}) {
    EXPECT_FALSE(engine::IsSoftwareRasterizer(s)) << s;
  }
}

}  // namespace
