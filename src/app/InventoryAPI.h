/*
 * Offers the inventory as static calls in three groups: the registry and contents for single
 * items, the same for lists, and the combinations that relate items to their materials. Items are
 * named by strings throughout. Lookups return values or optionals instead of pointers, so a caller
 * has to handle an absent result but has no lifetime to watch.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/Inventory.h"

namespace mayday {

// The inventory as scene scripts and the application controller call it: each operation
// forwards to game::Inventory unchanged. The mode, the autofill default and the GUI are set on
// game::Inventory itself.
class InventoryAPI {
  public:
    // No object can be made, as there is no state here for one to hold.
    InventoryAPI() = delete;

    static bool resetInventory();
    // The three defaults exist only in this declaration and arrive as nullopt: registerItem("key")
    // leaves icon, title and autofill all open.
    static bool registerItem(const std::string& name,
                             const std::optional<std::string>& icon = std::nullopt,
                             const std::optional<std::string>& title = std::nullopt,
                             const std::optional<std::string>& autofill = std::nullopt);
    static bool unregisterItem(const std::string& name);
    static bool resetItemsRegistry();
    static bool addItem(const std::string& name);
    static bool removeItem(const std::string& name);
    static bool isItem(const std::string& name);
    static bool hasItem(const std::string& name);
    // Returned by value, so assigning to the returned Item's own members does not replace the
    // entry in the inventory.
    static std::optional<game::Item> getItem(const std::string& name);
    static std::optional<game::Item> findItem(const std::string& name);
    static unsigned getNumberOfItems(const std::string& name);
    static void addItems(const game::ValueList& list);
    static void removeItems(const game::ValueList& list);
    static bool removeAllItems();
    static bool areItems(const game::ValueList& list);
    static bool hasItems(const game::ValueList& list);
    // An element may be empty, so test each one before reading it; findExistingItems has no such
    // elements.
    static std::vector<std::optional<game::Item>> getItems(const game::ValueList& list);
    static std::vector<std::optional<game::Item>> findItems(const game::ValueList& list);
    static std::vector<game::Item> findExistingItems(const game::ValueList& list);

    // Materials are a list even when there is just one of them.
    static bool registerCombination(const std::string& item, const game::ValueList& materials);
    static bool unregisterCombination(const std::string& item);
    static bool resetCombinationsRegistry();
    static bool isCombination(const std::string& item);
    static std::optional<game::Combination> getCombination(const std::string& item);
    static bool areCombinations(const game::ValueList& list);
    static std::vector<std::optional<game::Combination>> getCombinations(
        const game::ValueList& list);
    // For a lamp with a battery in it, the call is isPartOfItem("battery", "lamp") but
    // includesItem("lamp", "battery").
    static bool isPartOfItem(const std::string& part, const std::string& whole);
    static bool includesItem(const std::string& whole, const std::string& part);
    static bool consistsOfItems(const std::string& item, const game::ValueList& list);
    static bool canBeMadeOfItems(const std::string& item, const game::ValueList& list);
    static bool assembleItem(const std::string& item);
    static bool disassembleItem(const std::string& item);
    static bool combineItems(const game::ValueList& list);
};

}  // namespace mayday
