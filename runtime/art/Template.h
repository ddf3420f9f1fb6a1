#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/ArtSource.h"
#include "display/TextField.h"
#include "display/Timeline.h"

namespace rt {

struct NodeTemplate;

// A named text element: the field it becomes.
struct TextTemplate {
    std::string text;
    TextFormat format;
    double width = 0;  // 0: the field fits its text
    bool wrap = false;
};

// One thing a node's timeline places: a run of art, a named child (with content of its own),
// an instance of another symbol, or a text field.
struct ChildTemplate {
    enum class Kind { Art, Clip, Instance, Text } kind = Kind::Art;
    std::string name;
    std::vector<std::pair<int, int>> ranges;  // empty: every frame
    std::vector<KeyFrame> keys;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
    double alpha = 1;  // the opacity of the element and of the unnamed groups around it
    bool visible = true;
    std::shared_ptr<const ArtSource> art;         // Art
    std::shared_ptr<const NodeTemplate> content;  // Clip
    std::string symbol;                           // Instance
    TextTemplate text;                            // Text
};

// What a symbol or named group holds: its timeline's frames and labels and, in stacking
// order, what it places.
struct NodeTemplate {
    int frames = 1;
    std::vector<std::pair<int, std::string>> labels;
    std::vector<std::shared_ptr<const ChildTemplate>> children;
    std::shared_ptr<const Timeline> timeline;  // made by the library from the above
};

}  // namespace rt
