#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

class DisplayObject;

// Linear keyframes of one child: at each key frame some of x, y, scaleX, scaleY, rotation,
// alpha are given; between keys a property moves linearly, outside them it holds.
struct KeyFrame {
    int frame = 1;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
};

// A child that the timeline places on some frames. Entering one of its ranges creates a fresh
// instance; leaving them removes it.
struct Placement {
    std::string name;
    std::vector<std::pair<int, int>> ranges;  // inclusive frame ranges; empty = every frame
    std::vector<KeyFrame> keys;
    // Builds the child with its own first frame constructed; its frame scripts have not run.
    std::function<std::shared_ptr<DisplayObject>()> create;

    bool onFrame(int frame) const {
        if (ranges.empty()) return true;
        for (auto& [a, b] : ranges)
            if (frame >= a && frame <= b) return true;
        return false;
    }
};

struct Timeline {
    int totalFrames = 1;
    std::vector<std::pair<int, std::string>> labels;  // (frame, label) in frame order
    std::vector<Placement> placements;                // in stacking order, bottom first

    int frameOfLabel(const std::string& label) const {
        for (auto& [f, l] : labels)
            if (l == label) return f;
        return 0;
    }
    // The label of the frame itself, or of the nearest labelled frame before it.
    std::string labelAt(int frame) const {
        std::string found;
        for (auto& [f, l] : labels)
            if (f <= frame) found = l;
        return found;
    }
};

}  // namespace rt
