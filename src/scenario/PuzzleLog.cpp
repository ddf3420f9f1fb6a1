/*
 * Judges one named part of a puzzle from the facts its caller gathered, and logs an engine warning
 * when the part is absent or has too few frames.
 */
#include "scenario/PuzzleLog.h"

#include <string>

#include "base/Log.h"

namespace scenario {

bool checkPuzzlePart(std::string_view puzzle, std::string_view part, bool present, int frames,
                     int wantedFrames) {
    auto prefix = "Part '" + std::string(part);
    if (!present) {
        game::engineLog("[!]", puzzle, "frame1", prefix + "' is missing from the art.");
        return false;
    }
    // Surplus frames pass: with 10 wanted, 9 is refused and 12 accepted.
    if (frames < wantedFrames) {
        game::engineLog("[!]", puzzle, "frame1",
                        prefix + "' has " + std::to_string(frames) + " frames, not " +
                            std::to_string(wantedFrames) + ".");
        return false;
    }
    return true;
}

}  // namespace scenario
