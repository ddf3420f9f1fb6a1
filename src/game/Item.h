#pragma once

#include <optional>
#include <string>

namespace game {

// One registered item. `icon` is the class name of the library symbol from which the
// inventory bar makes the item's picture; `title` is what the hint label shows.
struct Item {
    std::optional<std::string> name;
    std::optional<std::string> icon;
    std::optional<std::string> title;

    explicit Item(std::optional<std::string> name, std::optional<std::string> icon = std::nullopt,
                  std::optional<std::string> title = std::nullopt);

    // Clears every field; done when the item is unregistered.
    void kill();

    bool operator==(const Item&) const = default;
};

}  // namespace game
