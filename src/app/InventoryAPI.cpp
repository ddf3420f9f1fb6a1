/*
 * Passes each inventory call straight to the static operation of the same name in game::Inventory.
 * Items, lists of items and combinations all live there, so calls made through this class and
 * calls made directly act on the same inventory. Arguments go on by reference and results come
 * back as given; a false, an empty optional or a count means whatever game::Inventory means by it.
 */
#include "app/InventoryAPI.h"

namespace mayday {

using game::Inventory;

// GameApplication calls this first when it changes to the menu, the intro or the main game, before
// the engine's own reset.
bool InventoryAPI::resetInventory() {
    return Inventory::resetInventory();
}
// An absent icon, title or autofill stays absent on the way, so game::Inventory can tell it from
// an empty string.
bool InventoryAPI::registerItem(const std::string& name, const std::optional<std::string>& icon,
                                const std::optional<std::string>& title,
                                const std::optional<std::string>& autofill) {
    return Inventory::registerItem(name, icon, title, autofill);
}
bool InventoryAPI::unregisterItem(const std::string& name) {
    return Inventory::unregisterItem(name);
}
bool InventoryAPI::resetItemsRegistry() {
    return Inventory::resetItemsRegistry();
}
bool InventoryAPI::addItem(const std::string& name) {
    return Inventory::addItem(name);
}
bool InventoryAPI::removeItem(const std::string& name) {
    return Inventory::removeItem(name);
}
bool InventoryAPI::isItem(const std::string& name) {
    return Inventory::isItem(name);
}
bool InventoryAPI::hasItem(const std::string& name) {
    return Inventory::hasItem(name);
}
std::optional<game::Item> InventoryAPI::getItem(const std::string& name) {
    return Inventory::getItem(name);
}
std::optional<game::Item> InventoryAPI::findItem(const std::string& name) {
    return Inventory::findItem(name);
}
// The count is unsigned: subtracting a larger number from it wraps round instead of going
// negative.
unsigned InventoryAPI::getNumberOfItems(const std::string& name) {
    return Inventory::getNumberOfItems(name);
}
// Gives no result, and neither does removeItems; a caller that needs an outcome has to use addItem
// or removeItem for each name.
void InventoryAPI::addItems(const game::ValueList& list) {
    Inventory::addItems(list);
}
void InventoryAPI::removeItems(const game::ValueList& list) {
    Inventory::removeItems(list);
}
bool InventoryAPI::removeAllItems() {
    return Inventory::removeAllItems();
}
bool InventoryAPI::areItems(const game::ValueList& list) {
    return Inventory::areItems(list);
}
bool InventoryAPI::hasItems(const game::ValueList& list) {
    return Inventory::hasItems(list);
}
std::vector<std::optional<game::Item>> InventoryAPI::getItems(const game::ValueList& list) {
    return Inventory::getItems(list);
}
std::vector<std::optional<game::Item>> InventoryAPI::findItems(const game::ValueList& list) {
    return Inventory::findItems(list);
}
// Its entries are plain items, whereas getItems and findItems can hold empty optionals that must
// be tested before use.
std::vector<game::Item> InventoryAPI::findExistingItems(const game::ValueList& list) {
    return Inventory::findExistingItems(list);
}

// The item comes first and its materials second, the same order as in consistsOfItems and
// canBeMadeOfItems.
bool InventoryAPI::registerCombination(const std::string& item, const game::ValueList& materials) {
    return Inventory::registerCombination(item, materials);
}
bool InventoryAPI::unregisterCombination(const std::string& item) {
    return Inventory::unregisterCombination(item);
}
bool InventoryAPI::resetCombinationsRegistry() {
    return Inventory::resetCombinationsRegistry();
}
bool InventoryAPI::isCombination(const std::string& item) {
    return Inventory::isCombination(item);
}
std::optional<game::Combination> InventoryAPI::getCombination(const std::string& item) {
    return Inventory::getCombination(item);
}
bool InventoryAPI::areCombinations(const game::ValueList& list) {
    return Inventory::areCombinations(list);
}
std::vector<std::optional<game::Combination>> InventoryAPI::getCombinations(
    const game::ValueList& list) {
    return Inventory::getCombinations(list);
}
bool InventoryAPI::isPartOfItem(const std::string& part, const std::string& whole) {
    return Inventory::isPartOfItem(part, whole);
}
// Takes the whole before the part, the reverse of isPartOfItem. Both are strings, so a swapped
// call still compiles and asks the opposite question.
bool InventoryAPI::includesItem(const std::string& whole, const std::string& part) {
    return Inventory::includesItem(whole, part);
}
bool InventoryAPI::consistsOfItems(const std::string& item, const game::ValueList& list) {
    return Inventory::consistsOfItems(item, list);
}
bool InventoryAPI::canBeMadeOfItems(const std::string& item, const game::ValueList& list) {
    return Inventory::canBeMadeOfItems(item, list);
}
bool InventoryAPI::assembleItem(const std::string& item) {
    return Inventory::assembleItem(item);
}
bool InventoryAPI::disassembleItem(const std::string& item) {
    return Inventory::disassembleItem(item);
}
// Only the list is given, not the item to be made; assembleItem is the reverse and takes only the
// item's name.
bool InventoryAPI::combineItems(const game::ValueList& list) {
    return Inventory::combineItems(list);
}

}  // namespace mayday
