#pragma once

#include <memory>

namespace rt {
class Runtime;
}

namespace mayday {

// The facade operations that the script command `api` reaches, so that a script can set up a
// scene of its own art (items, combinations, views, hotspot bindings) and then play it with
// real input: InventoryAPI.registerItem, InventoryAPI.registerCombination,
// InventoryAPI.addItem, InventoryAPI.removeItem, InventoryAPI.hasItem, Inventory.inventoryGUI,
// GameAPI.registerView, GameAPI.playView, GameAPI.addViewButton, GameAPI.simpleButton,
// GameAPI.getItemButton, GameAPI.useItemButton and ControlPanel.selected.
void registerScriptAPI(const std::shared_ptr<rt::Runtime>& runtime);

}  // namespace mayday
