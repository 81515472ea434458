#include "engine/base/random.h"

namespace engine {

namespace {

std::uint64_t EntropySeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

Random::Random() : bits_(EntropySeed()) {}

Random::Random(std::uint64_t seed) : bits_(seed) {}

std::int64_t Random::IntBelow(std::int64_t bound) {
  if (bound <= 1) return 0;
  const auto n = static_cast<std::uint64_t>(bound);
  // Reject the few values at the top that would make some results more likely than others.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  std::uint64_t v;
  do v = bits_();
  while (v >= limit);
  return static_cast<std::int64_t>(v % n);
}

double Random::Real() {
  return RealFromBits(bits_());
}

Random& SharedRandom() {
  static Random shared;
  return shared;
}

void SeedSharedRandom(std::uint64_t seed) {
  SharedRandom() = Random(seed);
}

}  // namespace engine
