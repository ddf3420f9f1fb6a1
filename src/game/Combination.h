#pragma once

#include <string>
#include <vector>

namespace game {

// A composite item: the result `item` is made of `materials`, in the order registered. A
// material may be listed more than once: in counted mode each listing stands for one unit, in
// unique mode the one held unit serves every listing.
struct Combination {
    std::string item;
    std::vector<std::string> materials;

    bool operator==(const Combination&) const = default;
};

}  // namespace game
