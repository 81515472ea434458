// The program's one stream of random numbers, seeded unpredictably at start. Tests seed it
// to replay a game.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  Random();                             // seeded from the system's entropy
  explicit Random(std::uint64_t seed);  // a repeatable stream

  // A uniform integer from 0 to bound - 1; bound must be positive. No modulo bias.
  std::int64_t IntBelow(std::int64_t bound);
  // A uniform real in [0, 1), 1 excluded by construction.
  double Real();

 private:
  std::mt19937_64 bits_;
};

// 53 random bits as a real in [0, 1): the top 53 bits of `bits` times 2^-53.
constexpr double RealFromBits(std::uint64_t bits) {
  return static_cast<double>(bits >> 11) * 0x1p-53;
}

// The stream that the whole program shares.
Random& SharedRandom();
// Restarts the shared stream from `seed`.
void SeedSharedRandom(std::uint64_t seed);

}  // namespace engine
