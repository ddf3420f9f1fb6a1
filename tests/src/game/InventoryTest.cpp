/*
 * Checks the item side of game::Inventory: registering items under the autofill modes, adding and
 * removing them in unique and counted mode, single and list queries, reset, and calls made by the
 * GUI during a change. Registered items and held items are separate state behind static calls, and
 * most operations need the registration first. The fixture registers three items and installs a
 * recording GUI; a case then compares the return value, the lines caught by logOf() and the GUI
 * calls. The inventory refers to the GUI weakly, so dropping the fixture's pointer is how a case
 * makes it disappear.
 */
#include "game/Inventory.h"
#include "src/game/RecordingGUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::Inventory;
using game::Item;
using Lines = std::vector<std::string>;

class InventoryTest : public testing::Test {
  protected:
    // Icon and title are both given for each item, so the registration works in whatever autofill
    // mode is set. A case can rely on values such as "itemHoseIcon" and "itemHose title".
    void SetUp() override {
        gui = std::make_shared<RecordingGUI>();
        Inventory::inventoryGUI(gui);
        for (const char* name : {"itemHose", "itemLever", "itemWires"}) {
            ASSERT_TRUE(Inventory::registerItem(name, std::string(name) + "Icon",
                                                std::string(name) + " title"));
        }
    }

    // Owns the GUI. The inventory keeps a weak pointer, so gui.reset() in a case ends the object
    // while the inventory still refers to it.
    std::shared_ptr<RecordingGUI> gui;
    // The lines no case looks at stay out of the test's output.
    LogCapture unread;
};

// ---- Registration ----

struct RegisterCase {
    // Used as the test's name suffix, so it must be unique in the suite and hold letters and
    // digits only.
    const char* label;
    // Value put into Inventory::autofill() before the call; it applies whenever the call brings no
    // mode of its own.
    const char* classWideMode;
    std::optional<std::string> icon;
    // An empty text counts as missing, just like no value at all.
    std::optional<std::string> title;
    // Mode for this one call. With no value or an empty text the class-wide mode decides.
    std::optional<std::string> modeArgument;
    // What the installed symbol lookup answers for "itemPump". It matters only where an icon has
    // to be filled in.
    bool symbolExists;
    bool registered;
    Lines log;
    // The stored icon and title are compared only when the registration is expected to succeed;
    // refused cases leave them empty.
    std::optional<std::string> storedIcon;
    std::optional<std::string> storedTitle;
};

// Shared by the refused cases. When neither icon nor title can be had, one call logs both lines,
// the icon's first.
const std::string kIconLine =
    "[X] : [Inventory] : {registerItem} : Item 'itemPump' can't be registered with nonexistent "
    "icon.";
const std::string kTitleLine =
    "[X] : [Inventory] : {registerItem} : Item 'itemPump' can't be registered with nonexistent "
    "title.";

// Lets GoogleTest print the label of a failing case in place of the bytes of the struct.
void PrintTo(const RegisterCase& c, std::ostream* os) {
    *os << c.label;
}

class RegisterItemTest : public InventoryTest, public testing::WithParamInterface<RegisterCase> {};

// Besides the result and the log, each case checks that the registry agrees with the return value:
// a refused item must not be known afterwards.
TEST_P(RegisterItemTest, FillsOrRefusesAsTheModeSays) {
    const RegisterCase& c = GetParam();
    Inventory::autofill() = c.classWideMode;
    // Says yes to the item's own name and nothing else, so an icon can be filled in only if the
    // registry asks for exactly that name.
    Inventory::symbolLookup() = [&c](const std::string& name) {
        return c.symbolExists && name == "itemPump";
    };
    bool registered = false;
    const Lines log = logOf(
        [&] { registered = Inventory::registerItem("itemPump", c.icon, c.title, c.modeArgument); });
    EXPECT_EQ(registered, c.registered);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(Inventory::isItem("itemPump"), c.registered);
    // The lookup is limited to successful cases because a refused item has no record to compare.
    if (c.registered) {
        EXPECT_EQ(Inventory::getItem("itemPump"), Item("itemPump", c.storedIcon, c.storedTitle));
    }
    EXPECT_EQ(Inventory::autofill(), c.classWideMode) << "the argument overrides one call only";
}

// "icon" fills a missing icon with the item's name if a symbol of that name exists, "title" fills
// a missing title with the name, "all" does both, and "none" or an unknown mode fills nothing. A
// given icon is taken without asking for a symbol. In "argumentNoneOverrides" the symbol exists
// and the class-wide mode is "icon", yet the argument "none" wins and the missing icon is refused.
INSTANTIATE_TEST_SUITE_P(
    Modes, RegisterItemTest,
    testing::Values(
        RegisterCase{
            "noneWithBoth", "none", "pumpArt", "Pump", {}, true, true, {}, "pumpArt", "Pump"},
        RegisterCase{"noneTitleOnly", "none", {}, "Pump", {}, true, false, {kIconLine}, {}, {}},
        RegisterCase{
            "noneNeither", "none", {}, {}, {}, true, false, {kIconLine, kTitleLine}, {}, {}},
        RegisterCase{
            "emptyTitleIsMissing", "none", "pumpArt", "", {}, true, false, {kTitleLine}, {}, {}},
        RegisterCase{"iconFromSymbol", "icon", {}, "Pump", {}, true, true, {}, "itemPump", "Pump"},
        RegisterCase{
            "iconWithoutSymbol", "icon", {}, "Pump", {}, false, false, {kIconLine}, {}, {}},
        RegisterCase{"iconDoesNotFillTitle", "icon", {}, {}, {}, true, false, {kTitleLine}, {}, {}},
        RegisterCase{"iconGivenNeedsNoSymbol",
                     "icon",
                     "pumpArt",
                     "Pump",
                     {},
                     false,
                     true,
                     {},
                     "pumpArt",
                     "Pump"},
        RegisterCase{
            "titleFromName", "title", "pumpArt", {}, {}, false, true, {}, "pumpArt", "itemPump"},
        RegisterCase{"allFillsBoth", "all", {}, {}, {}, true, true, {}, "itemPump", "itemPump"},
        RegisterCase{
            "allStopsAtMissingSymbol", "all", {}, {}, {}, false, false, {kIconLine}, {}, {}},
        RegisterCase{"argumentOverrides",
                     "none",
                     "pumpArt",
                     {},
                     "title",
                     false,
                     true,
                     {},
                     "pumpArt",
                     "itemPump"},
        RegisterCase{
            "argumentNoneOverrides", "icon", {}, "Pump", "none", true, false, {kIconLine}, {}, {}},
        RegisterCase{"emptyArgumentMeansClassWide",
                     "title",
                     "pumpArt",
                     {},
                     "",
                     false,
                     true,
                     {},
                     "pumpArt",
                     "itemPump"},
        RegisterCase{
            "unknownModeFillsNothing", "bogus", {}, "Pump", {}, true, false, {kIconLine}, {}, {}}),
    [](const testing::TestParamInfo<RegisterCase>& info) { return info.param.label; });

TEST_F(InventoryTest, RegisteringTwiceIsRefusedAndKeepsTheFirstRecord) {
    bool again = true;
    // The second call brings a valid icon and title, so the name is the one thing that can be
    // refused. The record read back below must still hold the first values.
    const Lines log = logOf([&] { again = Inventory::registerItem("itemHose", "other", "Other"); });
    EXPECT_FALSE(again);
    EXPECT_EQ(log,
              Lines{"[X] : [Inventory] : {registerItem} : Item 'itemHose' already registered."});
    EXPECT_EQ(Inventory::getItem("itemHose"), Item("itemHose", "itemHoseIcon", "itemHose title"));
}

// Registration and holding are two separate states. Taking out the record leaves the held entry
// behind, and removeItem can't reach it because it checks the registration first.
TEST_F(InventoryTest, UnregisterRemovesTheRecordButNotTheHeldEntry) {
    ASSERT_TRUE(Inventory::addItem("itemHose"));
    EXPECT_TRUE(Inventory::unregisterItem("itemHose"));
    EXPECT_FALSE(Inventory::isItem("itemHose"));
    const Lines log = logOf([] {
        EXPECT_FALSE(Inventory::removeItem("itemHose"));
        EXPECT_FALSE(Inventory::unregisterItem("itemHose"));
    });
    EXPECT_EQ(log, (Lines{"[X] : [Inventory] : {removeItem} : Item 'itemHose' isn't registered.",
                          "[X] : [Inventory] : {unregisterItem} : Item 'itemHose' isn't "
                          "registered."}));
    // Registered again, the name is still held: only a reset lets go of it.
    ASSERT_TRUE(Inventory::registerItem("itemHose", "i", "t"));
    // No addItem came after the new registration, so this answer comes from the entry left over
    // from before.
    EXPECT_TRUE(Inventory::hasItem("itemHose"));
}

TEST_F(InventoryTest, ItemKillClearsEveryField) {
    Item item("itemHose", "icon", "Hose");
    // Clears the name along with the icon and title, so the result equals an item built from no
    // name at all.
    item.kill();
    EXPECT_EQ(item, Item(std::nullopt));
}

// ---- Adding and removing ----

TEST_F(InventoryTest, UniqueModeHoldsOnceAndTellsTheGUIAfterEachChange) {
    // Walks through one full cycle: add, refused second add, remove, refused second remove, then
    // both actions on a name that isn't registered. The count stays at one after the refused add.
    const Lines log = logOf([] {
        EXPECT_TRUE(Inventory::addItem("itemHose"));
        EXPECT_FALSE(Inventory::addItem("itemHose"));
        EXPECT_EQ(Inventory::getNumberOfItems("itemHose"), 1u);
        EXPECT_TRUE(Inventory::removeItem("itemHose"));
        EXPECT_FALSE(Inventory::removeItem("itemHose"));
        EXPECT_FALSE(Inventory::addItem("itemPump"));
        EXPECT_FALSE(Inventory::removeItem("itemPump"));
    });
    EXPECT_EQ(log, (Lines{
                       "[i] : [Inventory] : Item 'itemHose' added.",
                       "[X] : [Inventory] : {addItem} : Item 'itemHose' already added.",
                       "[i] : [Inventory] : Item 'itemHose' removed.",
                       "[X] : [Inventory] : {removeItem} : Item 'itemHose' isn't added.",
                       "[X] : [Inventory] : {addItem} : Item 'itemPump' isn't registered.",
                       "[X] : [Inventory] : {removeItem} : Item 'itemPump' isn't registered.",
                   }));
    // Six calls changed the inventory only twice, and the GUI hears of those two alone. A refusal
    // shows up in the log, not at the GUI.
    EXPECT_EQ(gui->calls, (Lines{"add itemHose", "remove itemHose"}));
    EXPECT_FALSE(Inventory::hasItem("itemHose"));
}

TEST_F(InventoryTest, CountedModeCountsUnits) {
    // From here on a repeated add raises the count where unique mode would refuse it.
    Inventory::uniqueItems() = false;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Inventory::addItem("itemHose"));
    EXPECT_EQ(Inventory::getNumberOfItems("itemHose"), 3u);
    // The GUI gets one call per unit, not one per name, so it can keep a count of its own.
    EXPECT_EQ(gui->calls, Lines(3, "add itemHose"));
    EXPECT_TRUE(Inventory::removeItem("itemHose"));
    EXPECT_EQ(Inventory::getNumberOfItems("itemHose"), 2u);
    EXPECT_TRUE(Inventory::hasItem("itemHose"));
    EXPECT_TRUE(Inventory::removeItem("itemHose"));
    EXPECT_TRUE(Inventory::removeItem("itemHose"));
    EXPECT_FALSE(Inventory::hasItem("itemHose"));
    // All three units are gone by now, so this fourth removal is refused. That leaves three adds
    // and three removals, the six calls counted below.
    EXPECT_FALSE(Inventory::removeItem("itemHose"));
    EXPECT_EQ(gui->calls.size(), 6u);
}

// The count is changed before the GUI is told, in both directions. Two adds and two removals must
// therefore read 1, 2, 1, 0 from inside the hooks; telling the GUI first would give 0, 1, 2, 1.
TEST_F(InventoryTest, TheGUISeesTheChangeItIsToldAbout) {
    Inventory::uniqueItems() = false;
    std::vector<unsigned> seen;
    gui->onAdd = [&](const std::string& name) {
        seen.push_back(Inventory::getNumberOfItems(name));
    };
    gui->onRemove = [&](const std::string& name) {
        // For the last unit the item is no longer held, and asking for its number would add an
        // info line to the log, so the hook writes 0 itself.
        seen.push_back(Inventory::hasItem(name) ? Inventory::getNumberOfItems(name) : 0);
    };
    Inventory::addItem("itemHose");
    Inventory::addItem("itemHose");
    Inventory::removeItem("itemHose");
    Inventory::removeItem("itemHose");
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 1, 0}));
}

// ---- Single queries ----

TEST_F(InventoryTest, QueriesOfUnregisteredAndUnheldNames) {
    // isItem is the quiet way to ask: an unknown name is an ordinary answer here, while the calls
    // in the next block log it as an error.
    Lines log = logOf([] {
        EXPECT_FALSE(Inventory::isItem("itemPump"));
        EXPECT_FALSE(Inventory::isItem("itemhose")) << "names are compared exactly";
    });
    EXPECT_TRUE(log.empty());

    // An unregistered name is an [X] error in all four queries. A registered item that just isn't
    // held is milder: findItem and getNumberOfItems give an [i] line and hasItem says nothing,
    // which is why seven calls leave six lines.
    log = logOf([] {
        EXPECT_FALSE(Inventory::hasItem("itemPump"));
        EXPECT_EQ(Inventory::getItem("itemPump"), std::nullopt);
        EXPECT_EQ(Inventory::findItem("itemPump"), std::nullopt);
        EXPECT_EQ(Inventory::getNumberOfItems("itemPump"), 0u);
        EXPECT_FALSE(Inventory::hasItem("itemHose"));
        EXPECT_EQ(Inventory::findItem("itemHose"), std::nullopt);
        EXPECT_EQ(Inventory::getNumberOfItems("itemHose"), 0u);
    });
    EXPECT_EQ(log, (Lines{
                       "[X] : [Inventory] : {hasItem} : Item 'itemPump' isn't registered.",
                       "[X] : [Inventory] : {getItem} : Item 'itemPump' isn't registered.",
                       "[X] : [Inventory] : {findItem} : Item 'itemPump' isn't registered.",
                       "[X] : [Inventory] : {getNumberOfItems} : Item 'itemPump' isn't registered.",
                       "[i] : [Inventory] : {findItem} : Item 'itemHose' isn't added.",
                       "[i] : [Inventory] : {getNumberOfItems} : Item 'itemHose' isn't added.",
                   }));

    Inventory::addItem("itemHose");
    // Once the item is held, findItem returns an equal record to the one in the registry.
    EXPECT_EQ(Inventory::findItem("itemHose"), Inventory::getItem("itemHose"));
}

// ---- List operations ----

TEST_F(InventoryTest, AddItemsAndRemoveItemsSkipNonTextsSilently) {
    // Elements that aren't texts are passed over without a warning, unlike in the list lookups
    // further down. The texts around them are still handled, in list order.
    Lines log = logOf([] { Inventory::addItems({"itemHose", 3, "itemLever", nullptr, true}); });
    EXPECT_EQ(log, (Lines{"[i] : [Inventory] : Item 'itemHose' added.",
                          "[i] : [Inventory] : Item 'itemLever' added."}));
    log = logOf([] { Inventory::removeItems({2.5, "itemLever", game::Value()}); });
    EXPECT_EQ(log, Lines{"[i] : [Inventory] : Item 'itemLever' removed."});
    EXPECT_EQ(gui->calls, (Lines{"add itemHose", "add itemLever", "remove itemLever"}));
}

TEST_F(InventoryTest, AreItemsAndHasItems) {
    Inventory::addItem("itemHose");
    const Lines log = logOf([] {
        // An empty list gives true for both questions, as it has no element that could fail.
        EXPECT_TRUE(Inventory::areItems({}));
        EXPECT_TRUE(Inventory::hasItems({}));
        EXPECT_TRUE(Inventory::areItems({"itemHose", "itemLever"}));
        EXPECT_FALSE(Inventory::areItems({"itemHose", "itemPump"}));
        // A number can't name an item, so it makes the answer false and, like the other misses
        // here, leaves no line in the log.
        EXPECT_FALSE(Inventory::areItems({"itemHose", 1}));
        EXPECT_TRUE(Inventory::hasItems({"itemHose"}));
        EXPECT_FALSE(Inventory::hasItems({"itemHose", "itemLever"}));
        // hasItem would log an error for this unregistered name; the list form just answers false.
        EXPECT_FALSE(Inventory::hasItems({"itemPump"}));
    });
    EXPECT_TRUE(log.empty());
}

TEST_F(InventoryTest, ListLookupsGiveOneEntryPerElementWithWarnings) {
    Inventory::addItem("itemLever");
    // Mixes a registered item, an unknown name, a held item and four values that aren't texts, so
    // each lookup passes through its different outcomes in one call.
    const game::ValueList list{"itemHose", "itemPump", 3, "itemLever", nullptr, 1.5, false};
    const std::optional<Item> hose = Inventory::getItem("itemHose");
    const std::optional<Item> lever = Inventory::getItem("itemLever");

    std::vector<std::optional<Item>> got;
    Lines log = logOf([&] { got = Inventory::getItems(list); });
    // Seven elements give seven slots, with empty ones where the lookup failed, so a caller can
    // match results to the list by position.
    EXPECT_EQ(got, (std::vector<std::optional<Item>>{hose, {}, {}, lever, {}, {}, {}}));
    EXPECT_EQ(log, (Lines{
                       "[!] : [Inventory] : {getItems} : Item 'itemPump' isn't registered.",
                       "[!] : [Inventory] : {getItems} : Item '3' isn't right item's name.",
                       "[!] : [Inventory] : {getItems} : Item 'null' isn't right item's name.",
                       "[!] : [Inventory] : {getItems} : Item '1.5' isn't right item's name.",
                       "[!] : [Inventory] : {getItems} : Item 'false' isn't right item's name.",
                   }));

    log = logOf([&] { got = Inventory::findItems(list); });
    // The hose is registered but not held, so its slot is empty here and filled above. This also
    // adds a warning to the five that getItems gave.
    EXPECT_EQ(got, (std::vector<std::optional<Item>>{{}, {}, {}, lever, {}, {}, {}}));
    EXPECT_EQ(log, (Lines{
                       "[!] : [Inventory] : {findItems} : Item 'itemHose' isn't added.",
                       "[!] : [Inventory] : {findItems} : Item 'itemPump' isn't registered.",
                       "[!] : [Inventory] : {findItems} : Item '3' isn't right item's name.",
                       "[!] : [Inventory] : {findItems} : Item 'null' isn't right item's name.",
                       "[!] : [Inventory] : {findItems} : Item '1.5' isn't right item's name.",
                       "[!] : [Inventory] : {findItems} : Item 'false' isn't right item's name.",
                   }));

    std::vector<Item> existing;
    // Leaves misses out instead of returning empty slots, so its result can be shorter than the
    // list. It still warns about each one.
    log = logOf([&] { existing = Inventory::findExistingItems({"itemHose", "itemPump", 7}); });
    EXPECT_TRUE(existing.empty());
    EXPECT_EQ(log,
              (Lines{
                  "[!] : [Inventory] : {findExistingItems} : Item 'itemHose' isn't added.",
                  "[!] : [Inventory] : {findExistingItems} : Item 'itemPump' isn't registered.",
                  "[!] : [Inventory] : {findExistingItems} : Item '7' isn't right item's name.",
              }));
}

TEST_F(InventoryTest, FindExistingItemsKeepsListOrder) {
    // Added in the opposite order to the one asked for below, so the result shows that the list
    // decides the order and not the time of adding.
    Inventory::addItems({"itemWires", "itemHose"});
    std::vector<Item> existing;
    // The return value is dropped on purpose: the lever isn't held and causes a warning this case
    // doesn't compare.
    logOf([&] { existing = Inventory::findExistingItems({"itemHose", "itemLever", "itemWires"}); });
    ASSERT_EQ(existing.size(), 2u);
    EXPECT_EQ(existing[0].name, "itemHose");
    EXPECT_EQ(existing[1].name, "itemWires");
}

// ---- Reset ----

TEST_F(InventoryTest, ResetRemovesEveryIconWhileItemsAreStillRegistered) {
    Inventory::addItems({"itemHose", "itemLever", "itemWires"});
    ASSERT_TRUE(Inventory::registerCombination("itemWires", {"itemHose", "itemLever"}));
    // Removes the three "add" calls from the record, so that the size check below counts removals
    // alone.
    gui->calls.clear();
    Lines registeredWhenTold;
    // Counts the items that are still registered when the GUI hears of their removal. Reset has to
    // take out the held items before it empties the item registry, as a removal is refused once
    // the name is unknown.
    gui->onRemove = [&](const std::string& name) {
        if (Inventory::isItem(name)) registeredWhenTold.push_back(name);
    };
    Inventory::autofill() = "title";

    EXPECT_TRUE(Inventory::resetInventory());

    // The size is checked separately because the set below would hide a removal told twice. The
    // set is there because this case doesn't fix the order of the removals.
    EXPECT_EQ(gui->calls.size(), 3u);
    EXPECT_EQ((std::set<std::string>(gui->calls.begin(), gui->calls.end())),
              (std::set<std::string>{"remove itemHose", "remove itemLever", "remove itemWires"}));
    EXPECT_EQ(registeredWhenTold.size(), 3u);
    for (const char* name : {"itemHose", "itemLever", "itemWires"}) {
        EXPECT_FALSE(Inventory::isItem(name));
    }
    EXPECT_FALSE(Inventory::isCombination("itemWires"));
    // The GUI and the autofill mode outlast a reset; it clears items and combinations but not
    // these settings.
    EXPECT_EQ(Inventory::inventoryGUI(), gui);
    EXPECT_EQ(Inventory::autofill(), "title");
    EXPECT_TRUE(Inventory::uniqueItems());
}

TEST_F(InventoryTest, ResetEmptiesCountedModeAndLeavesNothingHeldForTheNextGame) {
    Inventory::uniqueItems() = false;
    // Three units of the hose and one of the lever, so the reset has to empty a count and not just
    // a single entry.
    Inventory::addItems({"itemHose", "itemHose", "itemHose", "itemLever"});
    Inventory::unregisterItem("itemLever");  // held but no longer registered
    gui->calls.clear();

    Inventory::resetInventory();

    // One call per unit of the hose and none for the lever, which is no longer registered when the
    // reset comes to it.
    EXPECT_EQ(gui->calls, Lines(3, "remove itemHose"));
    // Without a registration hasItem answers false whatever is held. Registering both names again
    // is what makes the two checks below able to find a leftover entry.
    ASSERT_TRUE(Inventory::registerItem("itemHose", "i", "t"));
    ASSERT_TRUE(Inventory::registerItem("itemLever", "i", "t"));
    EXPECT_FALSE(Inventory::hasItem("itemHose"));
    EXPECT_FALSE(Inventory::hasItem("itemLever"));
}

TEST_F(InventoryTest, ResetCompletesWhenTheGUIIsGone) {
    Inventory::addItems({"itemHose", "itemLever"});
    // With its last owner gone the object is destroyed, and the inventory's weak pointer has
    // expired before the reset starts.
    gui.reset();  // the bar left with its screen
    bool reset = false;
    const Lines log = logOf([&] { reset = Inventory::resetInventory(); });
    EXPECT_TRUE(reset);
    // Each item is removed first and the missing GUI is reported second, as a warning. The first
    // warning doesn't stop the loop, so the lever goes as well and the reset returns true.
    EXPECT_EQ(log, (Lines{
                       "[i] : [Inventory] : Item 'itemHose' removed.",
                       "[!] : [Inventory] : {removeItem} : InventoryGUI unsupport "
                       "'removeItemIcon' method.",
                       "[i] : [Inventory] : Item 'itemLever' removed.",
                       "[!] : [Inventory] : {removeItem} : InventoryGUI unsupport "
                       "'removeItemIcon' method.",
                   }));
    EXPECT_EQ(Inventory::inventoryGUI(), nullptr);
    ASSERT_TRUE(Inventory::registerItem("itemHose", "i", "t"));
    EXPECT_FALSE(Inventory::hasItem("itemHose"));
}

TEST_F(InventoryTest, AddingWithTheGUIGoneStillAdds) {
    // The same situation as in the reset case, met on the way in: the item is held and true is
    // returned, and the missing GUI costs only a warning.
    gui.reset();
    bool added = false;
    const Lines log = logOf([&] { added = Inventory::addItem("itemHose"); });
    EXPECT_TRUE(added);
    EXPECT_EQ(log, (Lines{"[i] : [Inventory] : Item 'itemHose' added.",
                          "[!] : [Inventory] : {addItem} : InventoryGUI unsupport 'addItemIcon' "
                          "method."}));
    EXPECT_TRUE(Inventory::hasItem("itemHose"));
}

TEST_F(InventoryTest, SettingAGUIThatIsNotThereKeepsThePreviousOne) {
    const std::string refusal =
        "[X] : [Inventory] : {set inventoryGUI} : InventoryGUI must support at last two methods: "
        "'addItemIcon' and 'removeItemIcon'.";
    // The temporary shared pointer dies at the end of this statement, so the weak pointer has
    // expired by the time it is used. The call before it in the lambda covers a weak pointer that
    // never had an object.
    std::weak_ptr<game::InventoryGUI> expired = std::make_shared<RecordingGUI>();
    const Lines log = logOf([&] {
        Inventory::inventoryGUI(std::weak_ptr<game::InventoryGUI>());
        Inventory::inventoryGUI(expired);
    });
    EXPECT_EQ(log, (Lines{refusal, refusal}));
    // Both refused calls must leave the fixture's GUI in place; storing the pointer before
    // checking it would lose the working one.
    EXPECT_EQ(Inventory::inventoryGUI(), gui);

    auto other = std::make_shared<RecordingGUI>();
    // A GUI that is alive takes the place of the old one, so only the new one hears of the next
    // addition.
    Inventory::inventoryGUI(other);
    Inventory::addItem("itemHose");
    EXPECT_EQ(other->calls, Lines{"add itemHose"});
    EXPECT_TRUE(gui->calls.empty());
}

// ---- Re-entrant calls ----

TEST_F(InventoryTest, RemoveAllItemsIsNotDisturbedByRemovalsFromTheGUI) {
    Inventory::addItems({"itemHose", "itemLever", "itemWires"});
    gui->calls.clear();
    // Told of any removal, this GUI also removes the lever.
    gui->onRemove = [](const std::string&) {
        // The lever's own removal calls this hook again. By then it is no longer held, so this
        // check ends the recursion. The registration is tested first because hasItem logs an error
        // for an unknown name.
        if (Inventory::isItem("itemLever") && Inventory::hasItem("itemLever")) {
            Inventory::removeItem("itemLever");
        }
    };
    // If the hose goes first, the hook takes the lever out before removeAllItems reaches it, so
    // the loop must notice that the lever is gone and move on. Trying again would log an error and
    // break the three lines expected.
    const Lines log = logOf([] { EXPECT_TRUE(Inventory::removeAllItems()); });
    // rfind with position 0 looks only at the start of the line, so this fails for a line that
    // begins with the error mark.
    for (const std::string& line : log) EXPECT_NE(line.rfind("[X]", 0), 0u) << line;
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(gui->calls.size(), 3u);
    EXPECT_FALSE(Inventory::hasItems({"itemHose"}));
    EXPECT_TRUE(Inventory::findExistingItems({"itemHose", "itemLever", "itemWires"}).empty());
}

TEST_F(InventoryTest, TheGUIMayDropItsLastOwnerWhileItIsTold) {
    // Moves ownership to a local pointer, which the hook can then drop while the inventory is in
    // the middle of calling the GUI.
    std::shared_ptr<RecordingGUI> owner = gui;
    gui.reset();
    bool survived = false;
    owner->onAdd = [&](const std::string&) {
        std::weak_ptr<RecordingGUI> self = owner;
        // Gives up the last owner on the test's side. The object can outlive this line only if the
        // inventory holds a shared pointer for the length of the call; otherwise the hook that is
        // running would be destroyed along with the GUI.
        owner.reset();
        survived = !self.expired();
    };
    EXPECT_TRUE(Inventory::addItem("itemHose"));
    // Starts as false, so it also fails if the hook was not called at all.
    EXPECT_TRUE(survived);
}

}  // namespace
