// Tests of the pictures as shipped run only on a build of the project's own "assets/"
// directory; a build from another directory (POMALUNE_ASSETS_DIR) skips them.
#pragma once

#include <gtest/gtest.h>

#ifdef POMALUNE_SHIPPED_ASSETS
#define REQUIRE_SHIPPED_ASSETS()
#else
#define REQUIRE_SHIPPED_ASSETS() GTEST_SKIP() << "built with another asset directory"
#endif
