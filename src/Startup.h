#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "gui/PlayerAids.h"

namespace rt {
class Runtime;
}

namespace mayday {

// The random seed of the shipped walkthrough (--demo without --seed): its clicks on the radio
// dial are counted from the faces the dial starts on with this seed.
inline constexpr std::uint64_t kDemoSeed = 1;

class AssetLoader;

// Registers the game's classes with the art library (whose symbols are also where the
// inventory looks up icons by item name), reads what the first frame needs from
// `assets`/art and puts the application root on the stage as its first child: the library's
// "GameApplication" symbol when there is one, else an empty clip. The rest of the art is
// read while the preloader shows, or at once with `loadAtOnce` (when no ticks will come); the
// music is read at once. Throws rt::ArtError naming the broken file. Returns the loader, so
// that a run that ends before the preloader is through can still read (and so check) the rest.
// The player aids layer goes on top of the stage with `aids`.
std::shared_ptr<AssetLoader> startGame(const std::shared_ptr<rt::Runtime>& runtime,
                                       const std::filesystem::path& assets, bool loadAtOnce,
                                       const gui::PlayerAids::Settings& aids = {});

}  // namespace mayday
