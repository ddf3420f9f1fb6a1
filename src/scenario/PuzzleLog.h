#pragma once

#include <string_view>

namespace scenario {

// Warns that a puzzle's art lacks a part it needs, or gives it the wrong number of frames.
// Returns whether the part is usable.
bool checkPuzzlePart(std::string_view puzzle, std::string_view part, bool present, int frames,
                     int wantedFrames);

}  // namespace scenario
