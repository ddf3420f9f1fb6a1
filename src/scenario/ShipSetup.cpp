/*
 * Feeds the ship's constant tables into the engine's registries, then opens the first view.
 */
#include "scenario/ShipSetup.h"

#include <string>

#include "base/Log.h"
#include "game/Game.h"
#include "game/Inventory.h"
#include "gui/ControlPanel.h"
#include "scenario/ShipTables.h"

namespace scenario {

void setUpShip() {
    game::Inventory::autofill() = "icon";
    game::Inventory::inventoryGUI(gui::ControlPanel::inventoryGUI());
    for (const auto& item : kItems)
        game::Inventory::registerItem(std::string(item.name), std::nullopt,
                                      std::string(item.title));
    for (const auto& c : kCombinations)
        game::Inventory::registerCombination(
            std::string(c.result), {std::string(c.materials[0]), std::string(c.materials[1])});
    // Transits takes back, left, right, while the table lists left, right, back: view_04 goes in
    // as view_01, view_07, view_05.
    for (const auto& v : kViews)
        game::Game::registerView(
            v.name, game::Transits{std::string(v.back), std::string(v.left), std::string(v.right)});
    game::debugLog(std::string(50, '*'));
    // Comes last, so that items, combinations and views are registered before a view plays.
    game::Game::playView(kFirstView);
}

}  // namespace scenario
