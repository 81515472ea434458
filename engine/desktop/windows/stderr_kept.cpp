// Standard error on Windows is not kept: its libraries tell a failure through their results,
// which the engine's errors carry, and a game started from its icon has no standard error.
#include "engine/desktop/system.h"

namespace engine {

StderrKept::StderrKept() = default;

StderrKept::~StderrKept() = default;

std::string StderrKept::Restore() {
  return "";
}

}  // namespace engine
