// A whole symbol file through the art loader, used as a clip, a container and a picture,
// beside symbols it may place; the clip and the picture are drawn.
#include "ArtFuzz.h"
#include "FuzzTargets.h"

namespace fuzz {

void svgFile(std::string_view input) {
    static const auto dir = symbolFolder("svg");
    writeFile(dir / "fuzzed.svg", input);
    loadArt(dir, "fuzzed.svg", {"Fuzzed", "FuzzedPicture"});
}

}  // namespace fuzz
