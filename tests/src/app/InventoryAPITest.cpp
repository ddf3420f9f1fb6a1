#include "app/InventoryAPI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::Inventory;
using mayday::InventoryAPI;

class CountingGUI : public game::InventoryGUI {
  public:
    std::vector<std::string> calls;
    bool addItemIcon(const std::string& name) override {
        calls.push_back("add " + name);
        return true;
    }
    bool removeItemIcon(const std::string& name) override {
        calls.push_back("remove " + name);
        return true;
    }
};

// A game's worth of calls through the facade writes exactly what the inventory writes.
TEST(InventoryAPI, ForwardsWithTheSameDefaultsAndAddsNoLines) {
    auto gui = std::make_shared<CountingGUI>();
    Inventory::inventoryGUI(gui);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(InventoryAPI::registerItem("itemHose"));
    EXPECT_TRUE(InventoryAPI::registerItem("itemHose", "hoseArt", std::nullopt, "title"));
    EXPECT_TRUE(InventoryAPI::registerItem("itemRingPump", "pumpArt", "Ring pump"));
    EXPECT_TRUE(InventoryAPI::registerItem("itemRingPumpWHose", "bothArt", "Ring pump with hose"));
    EXPECT_TRUE(
        InventoryAPI::registerCombination("itemRingPumpWHose", {"itemRingPump", "itemHose"}));
    EXPECT_TRUE(InventoryAPI::isCombination("itemRingPumpWHose"));
    InventoryAPI::addItems({"itemHose", "itemRingPump"});
    EXPECT_TRUE(InventoryAPI::hasItems({"itemHose", "itemRingPump"}));
    EXPECT_TRUE(InventoryAPI::canBeMadeOfItems("itemRingPumpWHose", {"itemRingPump", "itemHose"}));
    EXPECT_TRUE(InventoryAPI::combineItems({"itemHose", "itemRingPump"}));
    EXPECT_EQ(InventoryAPI::findItem("itemRingPumpWHose")->title, "Ring pump with hose");
    EXPECT_EQ(InventoryAPI::getItem("itemHose")->title, "itemHose");
    EXPECT_EQ(InventoryAPI::getNumberOfItems("itemHose"), 0u);
    EXPECT_TRUE(InventoryAPI::disassembleItem("itemRingPumpWHose"));
    EXPECT_TRUE(InventoryAPI::removeItem("itemHose"));
    EXPECT_TRUE(InventoryAPI::resetInventory());
    EXPECT_FALSE(InventoryAPI::isItem("itemRingPump"));
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(log,
              "[X] : [Inventory] : {registerItem} : Item 'itemHose' can't be registered with "
              "nonexistent icon.\n"
              "[X] : [Inventory] : {registerItem} : Item 'itemHose' can't be registered with "
              "nonexistent title.\n"
              "[i] : [Inventory] : Item 'itemHose' added.\n"
              "[i] : [Inventory] : Item 'itemRingPump' added.\n"
              "[i] : [Inventory] : Item 'itemRingPumpWHose' combined.\n"
              "[i] : [Inventory] : Item 'itemRingPump' removed.\n"
              "[i] : [Inventory] : Item 'itemHose' removed.\n"
              "[i] : [Inventory] : Item 'itemRingPumpWHose' added.\n"
              "[i] : [Inventory] : {getNumberOfItems} : Item 'itemHose' isn't added.\n"
              "[i] : [Inventory] : Item 'itemRingPumpWHose' removed.\n"
              "[i] : [Inventory] : Item 'itemRingPump' added.\n"
              "[i] : [Inventory] : Item 'itemHose' added.\n"
              "[i] : [Inventory] : Item 'itemHose' removed.\n"
              "[i] : [Inventory] : Item 'itemRingPump' removed.\n");
    EXPECT_EQ(gui->calls.size(), 10u);
}

}  // namespace
