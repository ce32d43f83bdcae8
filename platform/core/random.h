// The game's one source of chance (a surprise look, a random tint). Seeded from the system at start;
// an automation script fixes the seed (`seed N`) so that two runs of it draw the same.
#pragma once

#include <cstdint>
#include <random>

namespace platform {

std::mt19937& Random();
void SeedRandom(std::uint32_t seed);

}  // namespace platform
