#pragma once

#include <string>

namespace game {

// What the inventory tells about every unit added or removed (the inventory bar). Both
// calls may call back into the inventory before they return; their results are ignored.
class InventoryGUI {
  public:
    virtual ~InventoryGUI() = default;
    virtual bool addItemIcon(const std::string& name) = 0;
    virtual bool removeItemIcon(const std::string& name) = 0;
};

}  // namespace game
