// The art manifest through the loader, in a folder that holds a few real files it may name.
#include "ArtFuzz.h"
#include "FuzzTargets.h"

namespace fuzz {

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        auto d = scratch() / "manifest";
        std::filesystem::create_directories(d);
        copyFixtureArt(d);
        return d;
    }();
    return dir;
}

}  // namespace

void manifest(std::string_view input) {
    writeFile(folder() / "manifest.toml", input);
    // The messages name the manifest, or the file of a symbol it lists (which the manifest's
    // own label is part of, as the file names the manifest's folder).
    loadArt(folder(), folder().filename().string() + "/");
}

}  // namespace fuzz
