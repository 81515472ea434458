// The desktop loop's wait for its next frame.
#pragma once

#include <cstdint>

namespace engine {

// Waits until `deadline` on the loop's clock (SDL's performance counter) in one sleep to that
// time, never spinning a core and never returning before it.
void WaitUntil(std::uint64_t deadline);

}  // namespace engine
