/*
 * Builds an item from the fields moved into it; kill() turns all three back into empty optionals.
 */
#include "game/Item.h"

#include <utility>

namespace game {

Item::Item(std::optional<std::string> name, std::optional<std::string> icon,
           std::optional<std::string> title)
    : name(std::move(name)), icon(std::move(icon)), title(std::move(title)) {}

void Item::kill() {
    name.reset();
    icon.reset();
    title.reset();
}

}  // namespace game
