#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

namespace rt {
class Runtime;
}

namespace mayday {

// The random seed of the shipped walkthrough (--demo without --seed): its clicks on the radio
// dial are counted from the faces the dial starts on with this seed.
inline constexpr std::uint64_t kDemoSeed = 1;

// Registers the game's classes with the art library, reads what the first frame needs from
// `assets`/art and puts the application root on the stage as its first child: the library's
// "GameApplication" symbol when there is one, else an empty clip. The rest of the art is
// read while the preloader shows, or at once with `loadAtOnce` (when no ticks will come).
// Throws rt::ArtError naming the broken file.
void startGame(const std::shared_ptr<rt::Runtime>& runtime, const std::filesystem::path& assets,
               bool loadAtOnce);

}  // namespace mayday
