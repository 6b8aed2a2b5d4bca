// One program-wide generator: 64-bit Mersenne Twister, unbiased bounded draws.
#include "game/random.h"

#include <random>

namespace game {

namespace {
std::mt19937_64 generator;
}

void SeedRandom(std::uint64_t seed) {
  generator.seed(seed);
}

int R(int n) {
  return std::uniform_int_distribution<int>(0, n - 1)(generator);
}

}  // namespace game
