/*
 * Turns the system clock's current tick count into a seed.
 */
#include "system/Random.h"

#include <chrono>

namespace rt {

std::uint64_t Random::clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace rt
