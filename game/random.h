// The program's one pseudo-random generator, seeded once per run.
#pragma once

#include <cstdint>

namespace game {

// Restarts the generator; the main window seeds it from the clock, tests with a constant.
void SeedRandom(std::uint64_t seed);
// A uniform random integer in 0..n-1 (n >= 1).
int R(int n);

}  // namespace game
