// Which ways the window presents in, in which order: SDL's own variables first, then what the
// display offers.
#include "engine/present/ways.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using engine::DisplayGl;
using enum engine::PresentWay;

// Checks a table of machines against ChoosePresentWays, which turns two SDL settings and the kind
// of GL on the display into an ordered list of ways to present. Each row holds the inputs, the
// full order expected, the renderer name that goes with it and two flags about GL. A named render
// driver puts Renderer first, otherwise a set acceleration value puts WindowSurface first, and
// with both empty the display decides the first entry.
struct Case {
  const char* name;
  const char* renderDriver;  // SDL_RENDER_DRIVER, "" when unset
  const char* acceleration;  // SDL_FRAMEBUFFER_ACCELERATION
  DisplayGl gl;
  // Compared as a whole, so a missing, extra or swapped entry fails the row.
  std::vector<engine::PresentWay> order;
  // Empty in the rows whose order has no Renderer entry; otherwise the driver named by the
  // setting, or "opengl" when none was named.
  const char* renderer;
  // refuseSoftwareGl is expected only where GL is tried without having been asked for. A driver
  // named by the user is kept even if it turns out to be software, so those rows have false.
  bool refuseSoftwareGl, windowForGl;
};

// GoogleTest picks this overload by argument type, so a failing row shows its name and not the
// bytes of its pointers and vector.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ChoosePresentWays : public ::testing::TestWithParam<Case> {};

TEST_P(ChoosePresentWays, FollowSdlsVariablesThenTheDisplay) {
  const Case& c = GetParam();
  const engine::PresentWays w = engine::ChoosePresentWays(c.renderDriver, c.acceleration, c.gl);
  EXPECT_EQ(w.order, c.order);
  EXPECT_EQ(w.renderer, c.renderer);
  EXPECT_EQ(w.refuseSoftwareGl, c.refuseSoftwareGl);
  // WindowForGl is a method of the result, not a stored field. It must be true for "opengl" and
  // "opengles2" but false for "software", although Renderer comes first in all three.
  EXPECT_EQ(w.WindowForGl(), c.windowForGl);
  // Every choice has to carry some explanation; the wording is left open here. The macro compares
  // text, where a plain comparison would compare pointers.
  EXPECT_STRNE(w.reason, "");
}

// The rows come in three groups: both settings empty, a driver named, acceleration set. XPixmap is
// expected in every order except the one for Unknown, and SoftwareRenderer closes each order
// unless a driver was named. Acceleration "0" and "1" give the same order, so being set matters
// and not the value. The last row sets both variables to show that the driver wins.
INSTANTIATE_TEST_SUITE_P(Machines, ChoosePresentWays,
                         ::testing::Values(Case{"softwareRasteriserGetsTheServersPixmapFirst",
                                                "",
                                                "",
                                                DisplayGl::Software,
                                                {XPixmap, WindowSurface, SoftwareRenderer},
                                                "",
                                                false,
                                                false},
                                           Case{
                                               "aGpuMayDrawGlThenTheCpuTakesOver",
                                               "",
                                               "",
                                               DisplayGl::MaybeHardware,
                                               {Renderer, XPixmap, WindowSurface, SoftwareRenderer},
                                               "opengl",
                                               true,
                                               true},
                                           Case{"anotherWindowSystemTriesGlThenTheSurface",
                                                "",
                                                "",
                                                DisplayGl::Unknown,
                                                {Renderer, WindowSurface, SoftwareRenderer},
                                                "opengl",
                                                true,
                                                true},
                                           Case{"aNamedGlRendererComesFirstAndMayBeSoftware",
                                                "opengl",
                                                "",
                                                DisplayGl::Software,
                                                {Renderer, XPixmap, WindowSurface},
                                                "opengl",
                                                false,
                                                true},
                                           Case{"sdlsSoftwareRendererNamedNeedsNoGlWindow",
                                                "software",
                                                "",
                                                DisplayGl::MaybeHardware,
                                                {Renderer, XPixmap, WindowSurface},
                                                "software",
                                                false,
                                                false},
                                           Case{"accelerationSetMeansSdlsSurfaceFirst",
                                                "",
                                                "1",
                                                DisplayGl::MaybeHardware,
                                                {WindowSurface, XPixmap, SoftwareRenderer},
                                                "",
                                                false,
                                                false},
                                           Case{"accelerationOffMeansSdlsSurfaceToo",
                                                "",
                                                "0",
                                                DisplayGl::Software,
                                                {WindowSurface, XPixmap, SoftwareRenderer},
                                                "",
                                                false,
                                                false},
                                           Case{"aRendererNamedWinsOverAcceleration",
                                                "opengles2",
                                                "0",
                                                DisplayGl::Software,
                                                {Renderer, XPixmap, WindowSurface},
                                                "opengles2",
                                                false,
                                                true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IsSoftwareRasterizer, KnowsMesasSoftwareRenderers) {
  // Some of these carry version details or a prefix, so the check has to find the name inside the
  // string and not compare the whole of it.
  for (const char* s :
       {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast", "Software Rasterizer"}) {
    EXPECT_TRUE(engine::IsSoftwareRasterizer(s)) << s;
  }
  // Names that must not match: the AMD one contains "LLVM" just as llvmpipe's does, and the Intel
  // one begins with "Mesa" like the swrast name above, so neither word is enough to call a
  // renderer software.
  for (const char* s :
       {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)",
        "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1060/PCIe/SSE2", "virgl"}) {
    EXPECT_FALSE(engine::IsSoftwareRasterizer(s)) << s;
  }
}

}  // namespace
