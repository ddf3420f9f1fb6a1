/*
 * Keeps the registered items, the held units and the combinations of the current run, and moves
 * units between them. Three maps in run(), all keyed by item name, carry the state: registration
 * gates adding, removing and combining, so an item is registered before it is held or named in a
 * combination. Each change to the held set goes through addItem or removeItem, apart from the
 * final clearing in resetInventory; those two alter the map first and tell the GUI afterwards.
 * Assembling, disassembling and bulk calls are built on that pair, so they check everything or
 * copy what they need before the first GUI call.
 */
#include "game/Inventory.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/Log.h"

namespace game {

namespace {

// Also passed as a plain function pointer to the lookup templates below, so its signature has to
// stay the same as that of `combination`.
std::string item(std::string_view name, std::string_view rest) {
    return "Item '" + std::string(name) + "' " + std::string(rest);
}
std::string combination(std::string_view name, std::string_view rest) {
    return "Combination '" + std::string(name) + "' " + std::string(rest);
}

// The record registered under `name`, or null after the refusal "... 'NAME' isn't registered."
// of `op`.
template <class Record>
const Record* registered(const char* op, const std::map<std::string, Record>& registry,
                         const std::string& name,
                         std::string (*describe)(std::string_view, std::string_view) = item) {
    // The returned pointer leads into the map itself. It stays valid while other entries come and
    // go, but not once this entry is erased or the map is replaced.
    const auto it = registry.find(name);
    if (it == registry.end()) {
        engineLog("[X]", "Inventory", op, describe(name, "isn't registered."));
        return nullptr;
    }
    return &it->second;
}

// The record of each listed name, or none with a warning for an element that is not a text
// or not a registered name.
template <class Record>
std::vector<std::optional<Record>> lookupEach(
    const char* op, const ValueList& list, const std::map<std::string, Record>& registry,
    std::string (*describe)(std::string_view, std::string_view), std::string_view notAName) {
    // The result has one slot per list element in the same order, so slot i answers element i. A
    // bad element leaves an empty slot instead of shortening the result.
    std::vector<std::optional<Record>> result;
    result.reserve(list.size());
    for (const Value& element : list) {
        if (!element.isText()) {
            engineLog("[!]", "Inventory", op, describe(element.toString(), notAName));
            result.emplace_back();
            continue;
        }
        const auto it = registry.find(element.text());
        if (it == registry.end()) {
            engineLog("[!]", "Inventory", op, describe(element.text(), "isn't registered."));
            result.emplace_back();
            continue;
        }
        // Copies the record, so the caller's result does not depend on the registry afterwards.
        result.emplace_back(it->second);
    }
    return result;
}

// A title or mode is missing when it is none or empty; an icon only when it is none.
bool missing(const std::optional<std::string>& text) {
    return !text || text->empty();
}

// True for a reference that was never set, as opposed to one whose object has gone.
template <typename T>
bool neverSet(const std::weak_ptr<T>& ref) {
    // expired() is true in both cases and can't tell them apart. A reference whose object has gone
    // still shares that object's control block and so orders differently from an empty one; only
    // when neither orders before the other was it never set.
    const std::weak_ptr<T> empty;
    return !ref.owner_before(empty) && !empty.owner_before(ref);
}

// Repeated listings count separately: with the materials rope, rope, hook, the name rope gives 2,
// hook gives 1 and an unlisted name gives 0.
unsigned positionsOf(const std::vector<std::string>& materials, const std::string& name) {
    return static_cast<unsigned>(std::count(materials.begin(), materials.end(), name));
}

}  // namespace

// ---- GUI ----

std::shared_ptr<InventoryGUI> Inventory::inventoryGUI() {
    return run().inventoryGUI.lock();
}

void Inventory::inventoryGUI(const std::weak_ptr<InventoryGUI>& gui) {
    // expired() also covers a reference that was never set. As both are refused here, a GUI once
    // set can be replaced but not cleared through this setter.
    if (gui.expired()) {
        engineLog("[X]", "Inventory", "set inventoryGUI",
                  "InventoryGUI must support at last two methods: 'addItemIcon' and "
                  "'removeItemIcon'.");
        return;
    }
    run().inventoryGUI = gui;
}

void Inventory::tellGUI(const char* operation, bool added, const std::string& name) {
    // Running without a GUI is normal and stays silent; a GUI that was set and has since gone gets
    // a warning for each unit instead.
    if (neverSet(run().inventoryGUI)) return;
    // Held for the call: the GUI may drop its last owner while it is being told.
    const std::shared_ptr<InventoryGUI> gui = run().inventoryGUI.lock();
    if (!gui) {
        engineLog("[!]", "Inventory", operation,
                  added ? "InventoryGUI unsupport 'addItemIcon' method."
                        : "InventoryGUI unsupport 'removeItemIcon' method.");
        return;
    }
    if (added) {
        gui->addItemIcon(name);
    } else {
        gui->removeItemIcon(name);
    }
}

// ---- Items ----

bool Inventory::registerItem(const std::string& name, const std::optional<std::string>& icon,
                             const std::optional<std::string>& title,
                             const std::optional<std::string>& mode) {
    // Resolves the icon and title in steps: the mode is chosen, gaps are filled from the name
    // where the mode allows it, and what is still missing refuses the item. With mode "all" and a
    // library symbol "key", registering "key" alone gives both the icon and the title "key"; with
    // "none" it is refused for lacking both.
    constexpr const char* op = "registerItem";
    if (run().itemsRegistry.contains(name)) {
        engineLog("[X]", "Inventory", op, item(name, "already registered."));
        return false;
    }
    // An empty mode counts as not given, so it too falls back to the run's default.
    const std::string fill = missing(mode) ? run().autofill : *mode;
    std::optional<std::string> iconRef = icon;
    std::optional<std::string> titleText = title;
    // Only an absent icon is filled and looked up. A given one, even an empty text, is taken
    // without asking symbolLookup.
    if ((fill == "icon" || fill == "all") && !iconRef) {
        // The function itself is tested first, because calling an empty std::function throws and
        // the operations here must not.
        if (!run().symbolLookup || !run().symbolLookup(name)) {
            engineLog("[X]", "Inventory", op,
                      item(name, "can't be registered with nonexistent icon."));
            return false;
        }
        iconRef = name;
    }
    if ((fill == "title" || fill == "all") && missing(titleText)) titleText = name;

    // Both gaps are worked out before either is reported, so an item lacking icon and title logs
    // two lines before the single refusal.
    const bool noIcon = !iconRef;
    const bool noTitle = missing(titleText);
    if (noIcon)
        engineLog("[X]", "Inventory", op, item(name, "can't be registered with nonexistent icon."));
    if (noTitle)
        engineLog("[X]", "Inventory", op,
                  item(name, "can't be registered with nonexistent title."));
    if (noIcon || noTitle) return false;

    // Builds the record in place under its name. The name was free at the top of the method, so
    // the insertion would fail only if something called since then, such as symbolLookup, had
    // registered it.
    if (!run().itemsRegistry.try_emplace(name, name, iconRef, titleText).second) {
        engineLog("[X]", "Inventory", op, item(name, "registration fail."));
        return false;
    }
    return true;
}

// Removes the registration only. Units still held and combinations that name the item stay; from
// then on removeItem refuses those units, and assembleItem refuses a combination that lists the
// item as a material.
bool Inventory::unregisterItem(const std::string& name) {
    constexpr const char* op = "unregisterItem";
    // May be end() here; it is used only after registered() has confirmed the name and otherwise
    // logged the refusal.
    const auto it = run().itemsRegistry.find(name);
    if (!registered(op, run().itemsRegistry, name)) return false;
    it->second.kill();
    run().itemsRegistry.erase(it);
    if (run().itemsRegistry.contains(name)) {
        engineLog("[X]", "Inventory", op, item(name, "unregistration fail."));
        return false;
    }
    return true;
}

// Leaves the held units alone, which is why resetInventory empties those first.
bool Inventory::resetItemsRegistry() {
    run().itemsRegistry = {};
    return true;
}

// The order matters: removeItem refuses unregistered names, so the items have to go while their
// registry still exists, or the GUI would not be told to drop their icons.
bool Inventory::resetInventory() {
    removeAllItems();
    resetCombinationsRegistry();
    resetItemsRegistry();
    // Whatever could not be removed (held after being unregistered) must not outlive the
    // game, or the next game would find it held again.
    run().items = {};
    return true;
}

// The name is taken by value, so it remains valid during the GUI call even if the caller passed a
// string that the callback destroys.
bool Inventory::addItem(std::string name) {
    constexpr const char* op = "addItem";
    if (!registered(op, run().itemsRegistry, name)) return false;
    if (run().uniqueItems && run().items.contains(name)) {
        engineLog("[X]", "Inventory", op, item(name, "already added."));
        return false;
    }
    // Unique mode has already refused a held name, so this makes a new entry of 1. In counted mode
    // operator[] starts a new entry at 0 and the increment makes it 1; a second add makes it 2 and
    // tells the GUI again.
    if (run().uniqueItems) {
        run().items[name] = 1;
    } else {
        ++run().items[name];
    }
    engineLog("[i]", "Inventory", "", item(name, "added."));
    tellGUI(op, true, name);
    return true;
}

// By value for a firm reason: a caller may pass the key of the very entry erased below, and the
// name is still needed for the log and the GUI.
bool Inventory::removeItem(std::string name) {
    constexpr const char* op = "removeItem";
    if (!registered(op, run().itemsRegistry, name)) return false;
    const auto it = run().items.find(name);
    if (it == run().items.end()) {
        engineLog("[X]", "Inventory", op, item(name, "isn't added."));
        return false;
    }
    // The last unit takes the entry with it, because contains() is the test for held and an entry
    // of 0 would still pass. In counted mode 2 becomes 1, and the next removal erases. Unique mode
    // erases whatever the count, so units left from counted mode go together.
    if (run().uniqueItems || it->second <= 1) {
        run().items.erase(it);
    } else {
        --it->second;
    }
    engineLog("[i]", "Inventory", "", item(name, "removed."));
    tellGUI(op, false, name);
    return true;
}

// Unique mode reports 1 even when the entry holds more units from an earlier counted mode.
unsigned Inventory::heldUnits(const std::string& name) {
    const auto it = run().items.find(name);
    if (it == run().items.end()) return 0;
    return run().uniqueItems ? 1 : it->second;
}

// A silent test, suited to probing; hasItem and getItem log a line for an unregistered name.
bool Inventory::isItem(const std::string& name) {
    return run().itemsRegistry.contains(name);
}

bool Inventory::hasItem(const std::string& name) {
    // Registration is checked first, so a name held after being unregistered gives false. A
    // registered item that isn't held gives false without a log line.
    return registered("hasItem", run().itemsRegistry, name) && run().items.contains(name);
}

std::optional<Item> Inventory::getItem(const std::string& name) {
    const Item* record = registered("getItem", run().itemsRegistry, name);
    // Hands out a copy, which outlives a later unregistering; a held unit is not required, unlike
    // in findItem.
    return record ? std::optional<Item>(*record) : std::nullopt;
}

const Item* Inventory::heldItem(const char* op, const std::string& name) {
    const Item* record = registered(op, run().itemsRegistry, name);
    if (record && !run().items.contains(name)) {
        engineLog("[i]", "Inventory", op, item(name, "isn't added."));
        return nullptr;
    }
    // Null here means that registered() has already logged its refusal, so no second line is
    // written.
    return record;
}

std::optional<Item> Inventory::findItem(const std::string& name) {
    const Item* record = heldItem("findItem", name);
    return record ? std::optional<Item>(*record) : std::nullopt;
}

unsigned Inventory::getNumberOfItems(const std::string& name) {
    return heldItem("getNumberOfItems", name) ? heldUnits(name) : 0;
}

// The list is taken by value because the GUI is told between elements and could change the
// caller's list in the middle of the loop. Elements that are not text are skipped silently, and a
// refused name doesn't stop the rest.
void Inventory::addItems(ValueList list) {
    for (const Value& element : list) {
        if (element.isText()) addItem(element.text());
    }
}

void Inventory::removeItems(ValueList list) {
    for (const Value& element : list) {
        if (element.isText()) removeItem(element.text());
    }
}

bool Inventory::removeAllItems() {
    // A snapshot: the GUI may change the held set while it is told. Every unit goes, so that
    // counted mode ends up empty as well.
    const std::vector<std::pair<std::string, unsigned>> held(run().items.begin(),
                                                             run().items.end());
    for (const auto& [name, units] : held) {
        // Each unit is a separate removal, so 3 units tell the GUI three times. The held test ends
        // the loop early when one removal took the whole entry or a callback removed the rest.
        for (unsigned i = 0; i < units && run().items.contains(name); ++i) {
            // Happens for a name held but no longer registered: further tries would only repeat
            // the refusal.
            if (!removeItem(name)) break;
        }
    }
    return true;
}

// An empty list gives true, and nothing is logged for a failing element.
bool Inventory::areItems(const ValueList& list) {
    return std::all_of(list.begin(), list.end(), [](const Value& element) {
        return element.isText() && run().itemsRegistry.contains(element.text());
    });
}

// Tests names, not amounts: a list with coin twice passes with a single coin held. An empty list
// gives true.
bool Inventory::hasItems(const ValueList& list) {
    return std::all_of(list.begin(), list.end(), [](const Value& element) {
        return element.isText() && run().itemsRegistry.contains(element.text()) &&
               run().items.contains(element.text());
    });
}

std::vector<std::optional<Item>> Inventory::getItems(const ValueList& list) {
    return lookupEach("getItems", list, run().itemsRegistry, item, "isn't right item's name.");
}

namespace {

// The held record an element names, or none with the warning of `operation`.
template <typename Registry, typename Held>
std::optional<Item> heldRecord(const char* operation, const Value& element,
                               const Registry& registry, const Held& held) {
    if (!element.isText()) {
        engineLog("[!]", "Inventory", operation,
                  item(element.toString(), "isn't right item's name."));
        return std::nullopt;
    }
    const auto it = registry.find(element.text());
    if (it == registry.end()) {
        engineLog("[!]", "Inventory", operation, item(element.text(), "isn't registered."));
        return std::nullopt;
    }
    // Comes after the registry test, so a name that is neither registered nor held is reported as
    // unregistered.
    if (!held.contains(element.text())) {
        engineLog("[!]", "Inventory", operation, item(element.text(), "isn't added."));
        return std::nullopt;
    }
    return it->second;
}

}  // namespace

std::vector<std::optional<Item>> Inventory::findItems(const ValueList& list) {
    std::vector<std::optional<Item>> result;
    result.reserve(list.size());
    for (const Value& element : list) {
        // An element without a held record still takes its slot, so the result lines up with the
        // list.
        result.push_back(heldRecord("findItems", element, run().itemsRegistry, run().items));
    }
    return result;
}

// Drops the elements without a held record, so positions no longer match the list; use findItems
// where they must.
std::vector<Item> Inventory::findExistingItems(const ValueList& list) {
    std::vector<Item> result;
    for (const Value& element : list) {
        if (auto record =
                heldRecord("findExistingItems", element, run().itemsRegistry, run().items)) {
            result.push_back(std::move(*record));
        }
    }
    return result;
}

// ---- Combinations ----

bool Inventory::registerCombination(const std::string& result, const ValueList& materials) {
    constexpr const char* op = "registerCombination";
    if (run().combsRegistry.contains(result)) {
        engineLog("[X]", "Inventory", op, combination(result, "already registered."));
        return false;
    }
    if (!run().itemsRegistry.contains(result)) {
        engineLog("[X]", "Inventory", op,
                  combination(result, "can't be registered with nonexistent item."));
        return false;
    }
    // Built aside and stored only after every material has passed, so a refusal halfway leaves the
    // registry untouched.
    Combination record{result, {}};
    record.materials.reserve(materials.size());
    for (const Value& material : materials) {
        if (!material.isText()) {
            engineLog("[X]", "Inventory", op,
                      combination(result, "can't be registered with undefined material(s)."));
            return false;
        }
        if (!run().itemsRegistry.contains(material.text())) {
            engineLog("[X]", "Inventory", op,
                      combination(result, "can't be registered with nonexistent material(s)."));
            return false;
        }
        // Order and repeats are kept: coin listed twice makes two positions, which cost two units
        // in counted mode.
        record.materials.push_back(material.text());
    }
    run().combsRegistry.emplace(result, std::move(record));
    return true;
}

bool Inventory::unregisterCombination(const std::string& result) {
    // erase() returns the number of entries removed, 0 or 1 for a map, so one call both tests and
    // removes.
    if (run().combsRegistry.erase(result) == 0) {
        engineLog("[X]", "Inventory", "unregisterCombination",
                  combination(result, "isn't registered."));
        return false;
    }
    return true;
}

bool Inventory::resetCombinationsRegistry() {
    run().combsRegistry = {};
    return true;
}

bool Inventory::isCombination(const std::string& result) {
    return run().combsRegistry.contains(result);
}

std::optional<Combination> Inventory::getCombination(const std::string& result) {
    const Combination* record =
        registered("getCombination", run().combsRegistry, result, combination);
    return record ? std::optional<Combination>(*record) : std::nullopt;
}

// Like areItems: silent, and true for an empty list.
bool Inventory::areCombinations(const ValueList& list) {
    return std::all_of(list.begin(), list.end(), [](const Value& element) {
        return element.isText() && run().combsRegistry.contains(element.text());
    });
}

std::vector<std::optional<Combination>> Inventory::getCombinations(const ValueList& list) {
    return lookupEach("getCombinations", list, run().combsRegistry, combination,
                      "isn't right combination's name.");
}

// The pointer leads into the registry, so callers that go on to tell the GUI copy the materials
// first. `refuse` changes only the mark of the log line; the result is null either way.
const Combination* Inventory::composite(const char* op, const std::string& name, bool refuse) {
    if (!registered(op, run().itemsRegistry, name)) return nullptr;
    const auto it = run().combsRegistry.find(name);
    if (it == run().combsRegistry.end()) {
        engineLog(refuse ? "[X]" : "[!]", "Inventory", op, item(name, "isn't composite."));
        return nullptr;
    }
    return &it->second;
}

bool Inventory::partOf(const char* op, const std::string& first, const std::string& second,
                       const std::string& part, const std::string& whole) {
    // The order decides only which name is reported when both are unregistered, as the test stops
    // at the first failure.
    if (!registered(op, run().itemsRegistry, first) || !registered(op, run().itemsRegistry, second))
        return false;
    const Combination* made = composite(op, whole, false);
    return made && positionsOf(made->materials, part) > 0;
}

bool Inventory::isPartOfItem(const std::string& part, const std::string& whole) {
    return partOf("isPartOfItem", part, whole, part, whole);
}

bool Inventory::includesItem(const std::string& whole, const std::string& part) {
    // The same question as isPartOfItem with the arguments turned round; the whole is passed first
    // so that it is also checked first.
    return partOf("includesItem", whole, part, part, whole);
}

std::optional<Inventory::Tally> Inventory::tally(const char* op, const std::string& result,
                                                 const ValueList& list, bool heldOnly) {
    const Combination* made = composite(op, result, false);
    if (!made) return std::nullopt;
    // Example: with the materials wood, nail, nail and the list wood, nail, `filled` grows by 1
    // and then by 2, giving 3 of 3.
    Tally counted{0, made->materials.size()};
    for (const Value& element : list) {
        // One unknown name voids the whole count, even after others have been added up; callers
        // then answer false.
        if (!element.isText() || !run().itemsRegistry.contains(element.text())) {
            engineLog("[X]", "Inventory", op, "Item can't consist of non existent items.");
            return std::nullopt;
        }
        // A registered name that isn't held adds nothing and isn't logged. Being held is a yes or
        // no here; the number of units plays no part.
        if (!heldOnly || run().items.contains(element.text()))
            counted.filled += positionsOf(made->materials, element.text());
    }
    return counted;
}

bool Inventory::consistsOfItems(const std::string& result, const ValueList& list) {
    const auto counted = tally("consistsOfItems", result, list, false);
    // Asks whether the list lies within the materials, not whether it is complete: for a, b, c the
    // list b, c fills 2 and has 2 elements, so true; adding an unrelated d makes it 2 against 3,
    // so false. Nothing needs to be held.
    return counted && counted->filled == list.size();
}

bool Inventory::canBeMadeOfItems(const std::string& result, const ValueList& list) {
    const auto counted = tally("canBeMadeOfItems", result, list, true);
    // Compares with the number of materials, not the length of the list, so unrelated extra names
    // do no harm: for a, b the held list a, b, d fills 2 of 2.
    return counted && counted->filled == counted->materials;
}

// All checks come before the first removal, so a refusal costs the player nothing. The name is by
// value because it is used again after the GUI calls.
bool Inventory::assembleItem(std::string result) {
    constexpr const char* op = "assembleItem";
    const Combination* made = composite(op, result, true);
    if (!made) return false;
    // Has to be refused up front: addItem would refuse the result only at the end, after the
    // materials were spent.
    if (run().uniqueItems && run().items.contains(result)) {
        engineLog("[X]", "Inventory", op, item(result, "already added."));
        return false;
    }
    // A copy: the GUI, told of each removal, may change the registry.
    const std::vector<std::string> materials = made->materials;
    for (const std::string& material : materials) {
        // Needed although registerCombination checked the same, since a material may have been
        // unregistered after that.
        if (!run().itemsRegistry.contains(material)) {
            engineLog("[X]", "Inventory", op,
                      item(result, "can't be assembled with nonexistent material(s)."));
            return false;
        }
        // Counted mode spends a unit per listing; in unique mode the one held unit serves
        // every listing of its name.
        const unsigned needed = run().uniqueItems ? 1 : positionsOf(materials, material);
        // In counted mode the materials coin, coin, string need 2 coins and 1 string; a single
        // coin refuses the assembly before anything is taken.
        if (heldUnits(material) < needed) {
            engineLog("[X]", "Inventory", op,
                      item(result, "can't be assembled without material(s)."));
            return false;
        }
    }
    for (std::size_t i = 0; i < materials.size(); ++i) {
        // The one unit goes once: a second removal would refuse with "isn't added."
        const auto first = materials.begin() + static_cast<std::ptrdiff_t>(i);
        // Looks for the same name among the earlier positions. For coin, coin the first pass
        // searches an empty range and removes the coin; the second finds position 0 and skips.
        if (run().uniqueItems && std::find(materials.begin(), first, materials[i]) != first)
            continue;
        removeItem(materials[i]);
    }
    addItem(result);
    return true;
}

// As in assembleItem, every check precedes the first change. One unit of the result is exchanged
// for its materials, so in counted mode 2 held become 1.
bool Inventory::disassembleItem(std::string result) {
    constexpr const char* op = "disassembleItem";
    const Combination* made = composite(op, result, true);
    if (!made) return false;
    if (!run().items.contains(result)) {
        engineLog("[X]", "Inventory", op, item(result, "isn't added."));
        return false;
    }
    // Copied because removeItem and each addItem below tell the GUI, which may change the registry
    // that `made` points into.
    const std::vector<std::string> materials = made->materials;
    for (const std::string& material : materials) {
        if (!run().itemsRegistry.contains(material)) {
            engineLog("[X]", "Inventory", op,
                      item(result, "can't be disassembled with nonexistent material(s)."));
            return false;
        }
        // In unique mode addItem would refuse a material already held, and it would be lost in the
        // exchange. Counted mode just adds to the units there.
        if (run().uniqueItems && run().items.contains(material)) {
            engineLog("[X]", "Inventory", op,
                      item(result, "can't be disassembled with material(s)."));
            return false;
        }
    }
    removeItem(result);
    for (const std::string& material : materials) addItem(material);
    return true;
}

// Finds a combination from its materials, in whatever order they are listed: rope, hook and hook,
// rope both reach one made of hook and rope.
bool Inventory::combineItems(ValueList list) {
    constexpr const char* op = "combineItems";
    // Every element has to pass before the search starts; after this loop each is known to be
    // text, which `listed` relies on when it calls text().
    for (const Value& element : list) {
        if (!element.isText() || !run().itemsRegistry.contains(element.text())) {
            engineLog("[X]", "Inventory", op, "Can't combine with non registered items.");
            return false;
        }
        if (!run().items.contains(element.text())) {
            engineLog("[X]", "Inventory", op, "Can't combine with non existent items.");
            return false;
        }
    }
    const auto listed = [&list](const std::string& material) {
        return std::any_of(list.begin(), list.end(), [&material](const Value& element) {
            return element.text() == material;
        });
    };
    // Holds a copy of the name, not a reference to the map's key, so it survives changes to the
    // registry during assembleItem.
    std::optional<std::string> match;
    // The map is ordered by name, so when several combinations fit, the one whose result sorts
    // first is taken.
    for (const auto& [result, record] : run().combsRegistry) {
        if (record.materials.size() != list.size()) continue;
        if (std::all_of(record.materials.begin(), record.materials.end(), listed)) {
            match = result;
            break;
        }
    }
    // Finding nothing is an ordinary outcome of trying items together and writes no log line.
    if (!match) return false;
    engineLog("[i]", "Inventory", "", item(*match, "combined."));
    assembleItem(*match);
    return true;
}

}  // namespace game
