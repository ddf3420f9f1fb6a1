#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Loads the art folder `dir` into a library of its own, then builds every display symbol and
// steps each clip through its first frames, then draws the symbols `drawn`. An ArtError must
// name `place`; any other exception is a finding.
void loadArt(const std::filesystem::path& dir, std::string_view place,
             const std::vector<std::string>& drawn = {});

// The fixture files an art folder made for a harness may name besides the fuzzed one.
void copyFixtureArt(const std::filesystem::path& dir);

// A scratch art folder whose manifest uses "fuzzed.svg" as a clip, a container and a picture,
// beside fixture symbols it may place (Door, Knob) and a sound (Chime).
std::filesystem::path symbolFolder(const std::string& name);

}  // namespace fuzz
