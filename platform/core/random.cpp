/*
 * Keeps one shared generator, seeded on first use and restartable with a given seed.
 */
#include "platform/core/random.h"

namespace platform {

std::mt19937& Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

void SeedRandom(std::uint32_t seed) {
  Random().seed(seed);
}

}  // namespace platform
