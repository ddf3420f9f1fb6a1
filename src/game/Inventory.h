#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Combination.h"
#include "game/InventoryGUI.h"
#include "game/Item.h"
#include "game/Value.h"

namespace game {

// The one program-wide record of which items exist, which of them the player holds, and which
// items are made of which. Everything is class-wide and belongs to the run (mayday::Session).
// Operations never throw: a refusal writes one line to the debug log, returns false, none or 0 and
// changes nothing. Calls are re-entrant: the GUI is told after every unit added or removed and
// may call back in before it returns, so the state is complete before every call out.
class Inventory {
  public:
    Inventory() = delete;

    using SymbolLookup = std::function<bool(const std::string&)>;

    // What the class keeps for one run; the session owns it.
    struct RunState {
        std::string autofill = "none";
        bool uniqueItems = true;
        SymbolLookup symbolLookup;
        // Registered items by name.
        std::map<std::string, Item> itemsRegistry;
        // Held items by name, with the units held (always 1 in unique mode); a name is held
        // exactly when it has an entry.
        std::map<std::string, unsigned> items;
        // Combinations by the result's name.
        std::map<std::string, Combination> combsRegistry;
        std::weak_ptr<InventoryGUI> inventoryGUI;
    };

    // Default registration mode for a missing icon or title: "none", "icon", "title", "all".
    static std::string& autofill() { return run().autofill; }
    // true: unique mode (an item is held at most once); false: counted mode.
    static bool& uniqueItems() { return run().uniqueItems; }
    // Whether the art has a library symbol of this class name; used by the "icon" and "all"
    // modes. The start-up sets it to ask the art library; without one, every lookup fails.
    static SymbolLookup& symbolLookup() { return run().symbolLookup; }

    // The GUI, or none when none is set or it is gone.
    static std::shared_ptr<InventoryGUI> inventoryGUI();
    // Held weakly: the bar belongs to the display tree. An empty or expired reference is
    // refused and the previous GUI stays.
    static void inventoryGUI(const std::weak_ptr<InventoryGUI>& gui);

    // Items.
    static bool registerItem(const std::string& name,
                             const std::optional<std::string>& icon = std::nullopt,
                             const std::optional<std::string>& title = std::nullopt,
                             const std::optional<std::string>& autofill = std::nullopt);
    static bool unregisterItem(const std::string& name);
    static bool resetItemsRegistry();
    static bool resetInventory();
    static bool addItem(std::string name);
    static bool removeItem(std::string name);
    static bool isItem(const std::string& name);
    static bool hasItem(const std::string& name);
    static std::optional<Item> getItem(const std::string& name);
    static std::optional<Item> findItem(const std::string& name);
    static unsigned getNumberOfItems(const std::string& name);
    static void addItems(ValueList list);
    static void removeItems(ValueList list);
    static bool removeAllItems();
    static bool areItems(const ValueList& list);
    static bool hasItems(const ValueList& list);
    static std::vector<std::optional<Item>> getItems(const ValueList& list);
    static std::vector<std::optional<Item>> findItems(const ValueList& list);
    static std::vector<Item> findExistingItems(const ValueList& list);

    // Combinations.
    static bool registerCombination(const std::string& item, const ValueList& materials);
    static bool unregisterCombination(const std::string& item);
    static bool resetCombinationsRegistry();
    static bool isCombination(const std::string& item);
    static std::optional<Combination> getCombination(const std::string& item);
    static bool areCombinations(const ValueList& list);
    static std::vector<std::optional<Combination>> getCombinations(const ValueList& list);
    static bool isPartOfItem(const std::string& part, const std::string& whole);
    static bool includesItem(const std::string& whole, const std::string& part);
    static bool consistsOfItems(const std::string& item, const ValueList& list);
    static bool canBeMadeOfItems(const std::string& item, const ValueList& list);
    static bool assembleItem(std::string item);
    static bool disassembleItem(std::string item);
    static bool combineItems(ValueList list);

  private:
    // The current session's part (defined with mayday::Session).
    static RunState& run();

    // How many of a combination's material positions a list fills, of how many.
    struct Tally {
        std::size_t filled;
        std::size_t materials;
    };

    // Units held as the current mode counts them: 0 or 1 in unique mode.
    static unsigned heldUnits(const std::string& name);
    // The record of a registered, held item, or null after the line of `op`: refused when it
    // is not registered, informed when it is not held.
    static const Item* heldItem(const char* op, const std::string& name);
    // Whether `part` is among `whole`'s materials, after the checks of `op`: the names
    // registered in the order the operation takes them (`first`, `second`), `whole` composite.
    static bool partOf(const char* op, const std::string& first, const std::string& second,
                       const std::string& part, const std::string& whole);
    // The positions of `result`'s materials that the listed names fill (held names only, with
    // `heldOnly`), or none after the line of `op`.
    static std::optional<Tally> tally(const char* op, const std::string& result,
                                      const ValueList& list, bool heldOnly);
    // The combination that makes `name`, or null after the line saying why not: refused when
    // it is not registered, refused or warned (`refuse`) when nothing makes it.
    static const Combination* composite(const char* operation, const std::string& name,
                                        bool refuse);
    // Tells the GUI about one unit of `name` added or removed; `operation` names the caller.
    static void tellGUI(const char* operation, bool added, const std::string& name);
};

}  // namespace game
