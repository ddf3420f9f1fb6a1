/*
 * Checks how game::Inventory registers combinations of items, answers questions about them, and
 * turns materials into a result or back again. The inventory is reached through static calls, so
 * the fixture registers the items, then two combinations that name them, and installs a GUI that
 * records what it is told. A typical case fills the inventory with hold(), runs an action inside
 * logOf(), and compares the log lines, the GUI calls and the units that held() reports. The order
 * of a combination's materials decides the order in which they leave and come back. Later cases
 * let the GUI call back into the inventory during a change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/Inventory.h"
#include "src/game/RecordingGUI.h"

namespace {

using game::Combination;
using game::Inventory;
using game::ValueList;
using Lines = std::vector<std::string>;

// The ship's items and its two combinations, as a game registers them.
class CombinationTest : public testing::Test {
  protected:
    // The lines no case looks at stay out of the test's output.
    LogCapture unread;

    // The "title" mode has to be set before the loop below: the items are registered with a name
    // and an icon only, and without a mode that fills the title from the name registerItem would
    // refuse them.
    void SetUp() override {
        Inventory::autofill() = "title";
        gui = std::make_shared<RecordingGUI>();
        Inventory::inventoryGUI(gui);
        // The four short names take part in no combination here, so a case can register its own on
        // them without meeting the "already registered" refusal.
        for (const char* name :
             {"itemHose", "itemLever", "itemMicrophone", "itemMicrophoneWWires", "itemRingPump",
              "itemRingPumpWHose", "itemWires", "a", "b", "c", "d"}) {
            ASSERT_TRUE(Inventory::registerItem(name, "icon"));
        }
        // This must follow the item loop, because a combination whose result or material isn't a
        // registered item is refused. The pump is listed before the hose, and the cases below
        // expect removals and additions in that order.
        ASSERT_TRUE(
            Inventory::registerCombination("itemRingPumpWHose", {"itemRingPump", "itemHose"}));
        ASSERT_TRUE(Inventory::registerCombination("itemMicrophoneWWires",
                                                   {"itemMicrophone", "itemWires"}));
    }

    // Names held, with their units, in name order.
    static Lines held() {
        // The name list has to match the one in SetUp, since an item missing from it would go
        // unnoticed in every comparison.
        Lines out;
        for (const char* name :
             {"itemHose", "itemLever", "itemMicrophone", "itemMicrophoneWWires", "itemRingPump",
              "itemRingPumpWHose", "itemWires", "a", "b", "c", "d"}) {
            // The isItem check leaves out a name that is still held but no longer registered, and
            // keeps getNumberOfItems from logging an error about it. A hose held twice gives
            // "itemHosex2".
            if (Inventory::isItem(name) && Inventory::hasItems({name})) {
                out.push_back(name + std::string("x") +
                              std::to_string(Inventory::getNumberOfItems(name)));
            }
        }
        return out;
    }

    // Adds to whatever is held already, so a second call can raise a count or complete a pair. The
    // GUI record is cleared afterwards, which lets a case compare gui->calls with the calls of its
    // own action alone.
    void hold(const ValueList& names) {
        Inventory::addItems(names);
        gui->calls.clear();
    }

    // The inventory takes the GUI as a weak pointer, so this member is what keeps it alive for the
    // length of a test.
    std::shared_ptr<RecordingGUI> gui;
};

// ---- Registration ----

struct RegisterCase {
    // Serves as the suffix of the test's name as well as its printed form, so it must be unique
    // within the suite and made of letters and digits.
    const char* label;
    const char* result;
    // A ValueList can mix texts with numbers and null, which is how the cases pass materials that
    // aren't names.
    ValueList materials;
    // The whole line expected in the log. The test compares it as a list of one, so an extra line
    // fails it too.
    std::string line;
};

// GoogleTest finds this overload by argument type and prints the label in failure messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const RegisterCase& c, std::ostream* os) {
    *os << c.label;
}

// Inheriting from the fixture gives each parameter a fresh SetUp, so both ship combinations are in
// place before the refused call.
class RegisterCombinationTest : public CombinationTest,
                                public testing::WithParamInterface<RegisterCase> {};

// A refusal has to leave the registry as it was. That means a name without a combination still has
// none, and a name that had one keeps its old materials.
TEST_P(RegisterCombinationTest, IsRefusedWithItsLine) {
    const RegisterCase& c = GetParam();
    const bool existed = Inventory::isCombination(c.result);
    // Asked only when the combination exists, because getCombination logs an error for a name it
    // doesn't know.
    const std::optional<Combination> before =
        existed ? Inventory::getCombination(c.result) : std::nullopt;
    // Starts as true so that the expectation below can pass only if the call really returned
    // false.
    bool registered = true;
    const Lines log =
        logOf([&] { registered = Inventory::registerCombination(c.result, c.materials); });
    EXPECT_FALSE(registered);
    EXPECT_EQ(log, Lines{c.line});
    EXPECT_EQ(Inventory::isCombination(c.result), existed);
    if (existed) {
        EXPECT_EQ(Inventory::getCombination(c.result), before);
    }
}

// The two cases with both a number and an unregistered name show that materials are checked in
// list order and the first bad one picks the message. With {"a", 4, "itemPump"} the 4 is met first
// and gives "undefined material(s)"; with {"a", "itemPump", 4} the name is met first and gives
// "nonexistent material(s)".
INSTANTIATE_TEST_SUITE_P(
    Refusals, RegisterCombinationTest,
    testing::Values(
        RegisterCase{"twice",
                     "itemRingPumpWHose",
                     {"itemHose"},
                     "[X] : [Inventory] : {registerCombination} : Combination 'itemRingPumpWHose' "
                     "already registered."},
        RegisterCase{"unregisteredResult",
                     "itemPump",
                     {"itemHose"},
                     "[X] : [Inventory] : {registerCombination} : Combination 'itemPump' can't be "
                     "registered with nonexistent item."},
        RegisterCase{"numberMaterial",
                     "c",
                     {"a", 4, "itemPump"},
                     "[X] : [Inventory] : {registerCombination} : Combination 'c' can't be "
                     "registered with undefined material(s)."},
        RegisterCase{"absentMaterial",
                     "c",
                     {"a", nullptr},
                     "[X] : [Inventory] : {registerCombination} : Combination 'c' can't be "
                     "registered with undefined material(s)."},
        RegisterCase{"unregisteredMaterial",
                     "c",
                     {"a", "itemPump", 4},
                     "[X] : [Inventory] : {registerCombination} : Combination 'c' can't be "
                     "registered with nonexistent material(s)."}),
    [](const testing::TestParamInfo<RegisterCase>& info) { return info.param.label; });

TEST_F(CombinationTest, RecordKeepsMaterialsAsGivenAndEmptyIsAccepted) {
    // Neither sorted nor stripped of duplicates: {"b", "a", "b"} must come back with the same
    // three entries in the same order. Assembly depends on this, as it spends materials in the
    // recorded order and, in counted mode, one unit per listing.
    EXPECT_TRUE(Inventory::registerCombination("c", {"b", "a", "b"}));
    EXPECT_EQ(Inventory::getCombination("c"), (Combination{"c", {"b", "a", "b"}}));
    // An empty material list is a valid registration, not an error, and reads back as an empty
    // list.
    EXPECT_TRUE(Inventory::registerCombination("d", {}));
    EXPECT_EQ(Inventory::getCombination("d"), (Combination{"d", {}}));
}

TEST_F(CombinationTest, LookupsAndRemoval) {
    // The log is compared as a whole, so the calls that add no line are checked as well:
    // areCombinations and isCombination answer false silently, even for a number.
    const Lines log = logOf([] {
        // An empty list holds nothing that could fail, so the answer is true.
        EXPECT_TRUE(Inventory::areCombinations({}));
        EXPECT_TRUE(Inventory::areCombinations({"itemRingPumpWHose", "itemMicrophoneWWires"}));
        EXPECT_FALSE(Inventory::areCombinations({"itemRingPumpWHose", "itemHose"}));
        EXPECT_FALSE(Inventory::areCombinations({1}));
        // The list form returns one slot per element, in the same positions, and warns with [!]
        // for each miss. The single getCombination below reports the same kind of miss as an [X]
        // error.
        const auto got = Inventory::getCombinations({"itemMicrophoneWWires", "itemHose", 2});
        // Guards the indexing below. A failed ASSERT returns from the lambda only, so the log
        // comparison after it would still run.
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0], (Combination{"itemMicrophoneWWires", {"itemMicrophone", "itemWires"}}));
        EXPECT_EQ(got[1], std::nullopt);
        EXPECT_EQ(got[2], std::nullopt);
        EXPECT_EQ(Inventory::getCombination("itemHose"), std::nullopt);
        EXPECT_TRUE(Inventory::unregisterCombination("itemRingPumpWHose"));
        // The first call already took the record out, so the second is refused with a line rather
        // than passing as a harmless repeat.
        EXPECT_FALSE(Inventory::unregisterCombination("itemRingPumpWHose"));
        EXPECT_FALSE(Inventory::isCombination("itemRingPumpWHose"));
    });
    EXPECT_EQ(log,
              (Lines{
                  "[!] : [Inventory] : {getCombinations} : Combination 'itemHose' isn't "
                  "registered.",
                  "[!] : [Inventory] : {getCombinations} : Combination '2' isn't right "
                  "combination's name.",
                  "[X] : [Inventory] : {getCombination} : Combination 'itemHose' isn't registered.",
                  "[X] : [Inventory] : {unregisterCombination} : Combination "
                  "'itemRingPumpWHose' isn't registered.",
              }));
}

TEST_F(CombinationTest, UnregisteringAnItemKeepsCombinationsThatNameIt) {
    // Items and combinations are separate registries, and taking out an item doesn't touch the
    // records that name it. The price is that a combination can point to an item that isn't
    // registered, which assembly and disassembly must check for.
    ASSERT_TRUE(Inventory::unregisterItem("itemHose"));
    EXPECT_EQ(Inventory::getCombination("itemRingPumpWHose"),
              (Combination{"itemRingPumpWHose", {"itemRingPump", "itemHose"}}));
}

// ---- How items relate ----

TEST_F(CombinationTest, PartAndWholeQueries) {
    // The two queries ask the same question with swapped arguments: isPartOfItem takes the part
    // first, includesItem the whole first. When both names are registered and the whole is
    // composite, a plain "no" is not worth a log line.
    Lines log = logOf([] {
        EXPECT_TRUE(Inventory::isPartOfItem("itemHose", "itemRingPumpWHose"));
        EXPECT_TRUE(Inventory::includesItem("itemRingPumpWHose", "itemHose"));
        EXPECT_FALSE(Inventory::isPartOfItem("itemWires", "itemRingPumpWHose"));
        EXPECT_FALSE(Inventory::includesItem("itemRingPumpWHose", "itemWires"));
    });
    EXPECT_TRUE(log.empty());

    // These calls fix the order of the checks. With ("x", "y") only 'x' is reported, so the first
    // argument is looked up first. With includesItem("itemLever", "y") the line is about 'y',
    // although the lever isn't composite either, so both registrations are checked before the
    // makeup of the whole.
    log = logOf([] {
        EXPECT_FALSE(Inventory::isPartOfItem("itemHose", "itemLever"));
        EXPECT_FALSE(Inventory::includesItem("itemLever", "itemHose"));
        EXPECT_FALSE(Inventory::isPartOfItem("x", "y"));
        EXPECT_FALSE(Inventory::isPartOfItem("itemHose", "y"));
        EXPECT_FALSE(Inventory::includesItem("x", "y"));
        EXPECT_FALSE(Inventory::includesItem("itemLever", "y"));
    });
    EXPECT_EQ(log, (Lines{
                       "[!] : [Inventory] : {isPartOfItem} : Item 'itemLever' isn't composite.",
                       "[!] : [Inventory] : {includesItem} : Item 'itemLever' isn't composite.",
                       "[X] : [Inventory] : {isPartOfItem} : Item 'x' isn't registered.",
                       "[X] : [Inventory] : {isPartOfItem} : Item 'y' isn't registered.",
                       "[X] : [Inventory] : {includesItem} : Item 'x' isn't registered.",
                       "[X] : [Inventory] : {includesItem} : Item 'y' isn't registered.",
                   }));
}

struct ConsistsCase {
    const char* label;
    // Names asked about against the pump with hose, whose materials are itemRingPump and itemHose.
    ValueList list;
    bool consists;
};

void PrintTo(const ConsistsCase& c, std::ostream* os) {
    *os << c.label;
}

class ConsistsOfItemsTest : public CombinationTest,
                            public testing::WithParamInterface<ConsistsCase> {};

// This is a membership test that ignores counts and doesn't ask for the full set of materials.
// {"itemHose"} passes with the pump left out, {"itemHose", "itemHose"} passes though the hose is
// listed once in the combination, and one stranger is enough to fail.
TEST_P(ConsistsOfItemsTest, AsksWhetherEveryListedNameIsAMaterial) {
    EXPECT_EQ(Inventory::consistsOfItems("itemRingPumpWHose", GetParam().list),
              GetParam().consists);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ConsistsOfItemsTest,
    testing::Values(ConsistsCase{"one", {"itemHose"}, true},
                    ConsistsCase{"both", {"itemHose", "itemRingPump"}, true},
                    ConsistsCase{"aStranger", {"itemHose", "itemLever"}, false},
                    ConsistsCase{"hoseTwice", {"itemHose", "itemHose"}, true},
                    ConsistsCase{"empty", {}, true}),
    [](const testing::TestParamInfo<ConsistsCase>& info) { return info.param.label; });

TEST_F(CombinationTest, ConsistsAndCanBeMadeRefusals) {
    // Both queries refuse in the same way: an [X] line for an unregistered whole, a [!] warning
    // for a whole that isn't composite, and an [X] line when the list holds something that isn't a
    // registered item. The number 1 in the last call falls under that third message.
    const Lines log = logOf([] {
        EXPECT_FALSE(Inventory::consistsOfItems("x", {"itemHose"}));
        EXPECT_FALSE(Inventory::consistsOfItems("itemHose", {"itemHose"}));
        EXPECT_FALSE(Inventory::consistsOfItems("itemRingPumpWHose", {"itemHose", "x"}));
        EXPECT_FALSE(Inventory::canBeMadeOfItems("x", {"itemHose"}));
        EXPECT_FALSE(Inventory::canBeMadeOfItems("itemHose", {"itemHose"}));
        EXPECT_FALSE(Inventory::canBeMadeOfItems("itemRingPumpWHose", {1}));
    });
    EXPECT_EQ(log,
              (Lines{
                  "[X] : [Inventory] : {consistsOfItems} : Item 'x' isn't registered.",
                  "[!] : [Inventory] : {consistsOfItems} : Item 'itemHose' isn't composite.",
                  "[X] : [Inventory] : {consistsOfItems} : Item can't consist of non existent "
                  "items.",
                  "[X] : [Inventory] : {canBeMadeOfItems} : Item 'x' isn't registered.",
                  "[!] : [Inventory] : {canBeMadeOfItems} : Item 'itemHose' isn't composite.",
                  "[X] : [Inventory] : {canBeMadeOfItems} : Item can't consist of non existent "
                  "items.",
              }));
}

TEST_F(CombinationTest, CanBeMadeOfItemsOnlyWhileTheMaterialsAreHeld) {
    // Both materials are named in the question throughout, so up to the last call the answer
    // changes only with what is held.
    const ValueList both{"itemRingPump", "itemHose"};
    EXPECT_FALSE(Inventory::canBeMadeOfItems("itemRingPumpWHose", both));
    hold({"itemRingPump"});
    EXPECT_FALSE(Inventory::canBeMadeOfItems("itemRingPumpWHose", both));
    hold({"itemHose"});
    EXPECT_TRUE(Inventory::canBeMadeOfItems("itemRingPumpWHose", both));
    // Both materials are held at this point, so the refusal comes from the list, which leaves out
    // the pump. This is stricter than consistsOfItems, which accepts the same list.
    EXPECT_FALSE(Inventory::canBeMadeOfItems("itemRingPumpWHose", {"itemHose"}));
}

// ---- Combining ----

struct OrderCase {
    const char* label;
    ValueList list;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.label;
}

// Runs the same expectations for both ways of naming the pair.
class CombineOrderTest : public CombinationTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(CombineOrderTest, MaterialsLeaveInTheCombinationsOrderThenTheResultEnters) {
    // The lever is a bystander: it must still be there at the end, which shows that only materials
    // are spent.
    hold({"itemHose", "itemRingPump", "itemLever"});
    bool combined = false;
    const Lines log = logOf([&] { combined = Inventory::combineItems(GetParam().list); });
    EXPECT_TRUE(combined);
    // The "combined" line comes first because it reports the match; the removals and the addition
    // are the assembly that follows. Pump before hose is the order of the registered combination,
    // also when the caller's list starts with the hose.
    EXPECT_EQ(log, (Lines{
                       "[i] : [Inventory] : Item 'itemRingPumpWHose' combined.",
                       "[i] : [Inventory] : Item 'itemRingPump' removed.",
                       "[i] : [Inventory] : Item 'itemHose' removed.",
                       "[i] : [Inventory] : Item 'itemRingPumpWHose' added.",
                   }));
    EXPECT_EQ(gui->calls,
              (Lines{"remove itemRingPump", "remove itemHose", "add itemRingPumpWHose"}));
    EXPECT_EQ(held(), (Lines{"itemLeverx1", "itemRingPumpWHosex1"}));
}

INSTANTIATE_TEST_SUITE_P(BothOrders, CombineOrderTest,
                         testing::Values(OrderCase{"pumpFirst", {"itemRingPump", "itemHose"}},
                                         OrderCase{"hoseFirst", {"itemHose", "itemRingPump"}}),
                         [](const testing::TestParamInfo<OrderCase>& info) {
                             return info.param.label;
                         });

struct NoMatchCase {
    const char* label;
    ValueList list;
    // Empty when the names are fine but simply match no combination. Only a list with unusable
    // names is reported.
    Lines log;
};

void PrintTo(const NoMatchCase& c, std::ostream* os) {
    *os << c.label;
}

class CombineRefusalTest : public CombinationTest,
                           public testing::WithParamInterface<NoMatchCase> {};

TEST_P(CombineRefusalTest, ChangesNothing) {
    // Holds all but the microphone among the registered names the cases use, so "notHeld" fails
    // for that one reason and the silent cases can't be explained by a missing item.
    hold({"itemHose", "itemRingPump", "itemLever", "itemWires"});
    const Lines before = held();
    // Starts as true so that a call that leaves it alone can't look like a refusal.
    bool combined = true;
    const Lines log = logOf([&] { combined = Inventory::combineItems(GetParam().list); });
    EXPECT_FALSE(combined);
    EXPECT_EQ(log, GetParam().log);
    EXPECT_EQ(held(), before);
    EXPECT_TRUE(gui->calls.empty());
}

// A list with one name too many or too few doesn't match: pump, hose and lever together make
// nothing, though pump and hose would. The unusable names are reported before any matching, since
// {"itemRingPump", "itemMicrophone"} fits no combination and still gets a line. A number counts as
// a non registered item.
INSTANTIATE_TEST_SUITE_P(
    Lists, CombineRefusalTest,
    testing::Values(
        NoMatchCase{"noCombination", {"itemHose", "itemLever"}, {}},
        NoMatchCase{"threeNames", {"itemRingPump", "itemHose", "itemLever"}, {}},
        NoMatchCase{"oneMaterial", {"itemHose"}, {}},
        NoMatchCase{
            "notHeld",
            {"itemRingPump", "itemMicrophone"},
            {"[X] : [Inventory] : {combineItems} : Can't combine with non existent items."}},
        NoMatchCase{
            "notRegistered",
            {"itemRingPump", "itemPump"},
            {"[X] : [Inventory] : {combineItems} : Can't combine with non registered items."}},
        NoMatchCase{
            "notAName",
            {"itemRingPump", 5},
            {"[X] : [Inventory] : {combineItems} : Can't combine with non registered items."}}),
    [](const testing::TestParamInfo<NoMatchCase>& info) { return info.param.label; });

// The return value of combineItems says that a combination matched, not that the result was made.
// Here the match is logged, assembly then refuses because the result is held already, and the
// caller still gets true with both materials in place.
TEST_F(CombinationTest, AHeldResultStillCombinesButIsNotAssembled) {
    hold({"itemHose", "itemRingPump", "itemRingPumpWHose"});
    bool combined = false;
    const Lines log = logOf([&] {
        combined = Inventory::combineItems({"itemHose", "itemRingPump"});
    });
    EXPECT_TRUE(combined);
    EXPECT_EQ(log, (Lines{
                       "[i] : [Inventory] : Item 'itemRingPumpWHose' combined.",
                       "[X] : [Inventory] : {assembleItem} : Item 'itemRingPumpWHose' already "
                       "added.",
                   }));
    EXPECT_EQ(held(), (Lines{"itemHosex1", "itemRingPumpx1", "itemRingPumpWHosex1"}));
    EXPECT_TRUE(gui->calls.empty());
}

// A combination that lists one material twice: in unique mode the one held unit serves both
// listings and goes once; counted mode needs, and spends, a unit per listing.
TEST_F(CombinationTest, RepeatedMaterialMatchesAnyListNamingItAndCountsUnitsOnlyInCountedMode) {
    // For a match, every listed material must appear among the names given. Both listings here are
    // "a", so {"a", "b"} satisfies them although "b" is no material.
    ASSERT_TRUE(Inventory::registerCombination("c", {"a", "a"}));

    hold({"a", "b"});
    // One unit of "a" is held and unique mode spends it once, so a single removal is logged for
    // the two listings.
    Lines log = logOf([] { EXPECT_TRUE(Inventory::combineItems({"a", "b"})); });
    EXPECT_EQ(log, (Lines{"[i] : [Inventory] : Item 'c' combined.",
                          "[i] : [Inventory] : Item 'a' removed.",
                          "[i] : [Inventory] : Item 'c' added."}));
    EXPECT_EQ(held(), (Lines{"bx1", "cx1"}));
    EXPECT_EQ(gui->calls, (Lines{"remove a", "add c"}));
    gui->calls.clear();

    // Unique mode still needs the one unit.
    ASSERT_TRUE(Inventory::removeItem("c"));
    gui->calls.clear();
    // The "a" was spent above and "c" has just been removed, so only "b" is left and the refusal
    // is about the material, not about a result that is already held.
    log = logOf([] { EXPECT_FALSE(Inventory::assembleItem("c")); });
    EXPECT_EQ(log, (Lines{"[X] : [Inventory] : {assembleItem} : Item 'c' can't be assembled "
                          "without material(s)."}));
    EXPECT_TRUE(gui->calls.empty());

    // Counted mode with one unit: refused, nothing half removed.
    Inventory::resetInventory();
    // The reset above emptied both registries, so the items and the combination have to be
    // registered again before the counted part can start.
    Inventory::uniqueItems() = false;
    for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(Inventory::registerItem(name, "i", "t"));
    ASSERT_TRUE(Inventory::registerCombination("c", {"a", "a"}));
    hold({"a", "b"});
    // The names are given in the other order and still match. One unit of "a" stands against two
    // listings, so the match returns true while the assembly behind it is refused.
    log = logOf([] { EXPECT_TRUE(Inventory::combineItems({"b", "a"})); });
    EXPECT_EQ(log.back(),
              "[X] : [Inventory] : {assembleItem} : Item 'c' can't be assembled without "
              "material(s).");
    // Units have to be counted against the listings before the first removal; taking them one by
    // one would have spent the single "a" before finding the second missing.
    EXPECT_EQ(held(), (Lines{"ax1", "bx1"}));

    // With two units both go; b was listed but is no material and stays.
    hold({"a"});
    // The hold above raised "a" from one unit to two. Two listings need two, so both are removed
    // one at a time, each with its own line and GUI call, and "c" enters with one unit.
    log = logOf([] { EXPECT_TRUE(Inventory::combineItems({"a", "b"})); });
    EXPECT_EQ(
        log,
        (Lines{"[i] : [Inventory] : Item 'c' combined.", "[i] : [Inventory] : Item 'a' removed.",
               "[i] : [Inventory] : Item 'a' removed.", "[i] : [Inventory] : Item 'c' added."}));
    EXPECT_EQ(gui->calls, (Lines{"remove a", "remove a", "add c"}));
    EXPECT_EQ(held(), (Lines{"bx1", "cx1"}));
}

TEST_F(CombinationTest, AListNamingOneItemTwiceDoesNotMatchTwoDifferentMaterials) {
    ASSERT_TRUE(Inventory::registerCombination("c", {"a", "b"}));
    hold({"a", "b"});
    // The reverse of the previous case: the material "b" is missing from {"a", "a"}, so there is
    // no match. The names themselves are registered and held, hence no log line.
    const Lines log = logOf([] { EXPECT_FALSE(Inventory::combineItems({"a", "a"})); });
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(held(), (Lines{"ax1", "bx1"}));
}

// ---- Assembling and taking apart ----

TEST_F(CombinationTest, AssembleRefusals) {
    // The pump with hose is held while the hose is not, so its assembly could be refused for two
    // reasons. The expected line is "already added", which means the held result is checked before
    // the materials.
    hold({"itemRingPump", "itemRingPumpWHose"});
    const Lines before = held();
    const Lines log = logOf([] {
        EXPECT_FALSE(Inventory::assembleItem("x"));
        // A plain item is an [X] error here, while the part and whole queries only warn about it
        // with [!].
        EXPECT_FALSE(Inventory::assembleItem("itemLever"));
        EXPECT_FALSE(Inventory::assembleItem("itemRingPumpWHose"));
        EXPECT_FALSE(Inventory::assembleItem("itemMicrophoneWWires"));
    });
    EXPECT_EQ(log, (Lines{
                       "[X] : [Inventory] : {assembleItem} : Item 'x' isn't registered.",
                       "[X] : [Inventory] : {assembleItem} : Item 'itemLever' isn't composite.",
                       "[X] : [Inventory] : {assembleItem} : Item 'itemRingPumpWHose' already "
                       "added.",
                       "[X] : [Inventory] : {assembleItem} : Item 'itemMicrophoneWWires' can't be "
                       "assembled without material(s).",
                   }));
    EXPECT_EQ(held(), before);
    EXPECT_TRUE(gui->calls.empty());
}

TEST_F(CombinationTest, AssembleWithOneMaterialMissingRemovesNothing) {
    // The pump is the first material in the combination and the missing hose the second, so an
    // assembly that removed as it went would lose the pump before it failed.
    hold({"itemRingPump"});
    const Lines log = logOf([] { EXPECT_FALSE(Inventory::assembleItem("itemRingPumpWHose")); });
    EXPECT_EQ(log, Lines{"[X] : [Inventory] : {assembleItem} : Item 'itemRingPumpWHose' can't be "
                         "assembled without material(s)."});
    EXPECT_EQ(held(), Lines{"itemRingPumpx1"});
}

TEST_F(CombinationTest, AnUnregisteredMaterialStopsAssemblyAndTakingApart) {
    hold({"itemRingPump", "itemHose"});
    // The pump's held entry survives this, yet assembly must refuse: a material without a
    // registration counts as nonexistent, whether or not it is held.
    ASSERT_TRUE(Inventory::unregisterItem("itemRingPump"));
    Lines log = logOf([] { EXPECT_FALSE(Inventory::assembleItem("itemRingPumpWHose")); });
    EXPECT_EQ(log, Lines{"[X] : [Inventory] : {assembleItem} : Item 'itemRingPumpWHose' can't be "
                         "assembled with nonexistent material(s)."});
    // In unique mode a held material would be a reason of its own to refuse taking the item apart.
    // Removing the hose leaves the missing registration as the one to report.
    Inventory::removeItem("itemHose");
    hold({"itemRingPumpWHose"});
    log = logOf([] { EXPECT_FALSE(Inventory::disassembleItem("itemRingPumpWHose")); });
    EXPECT_EQ(log, Lines{"[X] : [Inventory] : {disassembleItem} : Item 'itemRingPumpWHose' can't "
                         "be disassembled with nonexistent material(s)."});
    // The pump doesn't show up here because held() skips names that aren't registered.
    EXPECT_EQ(held(), (Lines{"itemRingPumpWHosex1"}));
}

// The item leaves before its materials enter, and the materials come in the order of the
// combination, pump then hose, in the log and at the GUI alike.
TEST_F(CombinationTest, DisassembleRemovesTheItemThenAddsTheMaterialsInOrder) {
    hold({"itemRingPumpWHose"});
    const Lines log = logOf([] { EXPECT_TRUE(Inventory::disassembleItem("itemRingPumpWHose")); });
    EXPECT_EQ(log, (Lines{
                       "[i] : [Inventory] : Item 'itemRingPumpWHose' removed.",
                       "[i] : [Inventory] : Item 'itemRingPump' added.",
                       "[i] : [Inventory] : Item 'itemHose' added.",
                   }));
    EXPECT_EQ(gui->calls, (Lines{"remove itemRingPumpWHose", "add itemRingPump", "add itemHose"}));
}

TEST_F(CombinationTest, DisassembleRefusals) {
    // Taking the item apart would bring in a second hose, which unique mode doesn't allow. The
    // last call is therefore refused as a whole, before the item is removed or the pump added.
    hold({"itemRingPumpWHose", "itemHose"});
    const Lines before = held();
    const Lines log = logOf([] {
        EXPECT_FALSE(Inventory::disassembleItem("x"));
        EXPECT_FALSE(Inventory::disassembleItem("itemHose"));
        // Registered and composite but not held, so the refusal is "isn't added".
        EXPECT_FALSE(Inventory::disassembleItem("itemMicrophoneWWires"));
        EXPECT_FALSE(Inventory::disassembleItem("itemRingPumpWHose"));
    });
    EXPECT_EQ(log, (Lines{
                       "[X] : [Inventory] : {disassembleItem} : Item 'x' isn't registered.",
                       "[X] : [Inventory] : {disassembleItem} : Item 'itemHose' isn't composite.",
                       "[X] : [Inventory] : {disassembleItem} : Item 'itemMicrophoneWWires' "
                       "isn't added.",
                       "[X] : [Inventory] : {disassembleItem} : Item 'itemRingPumpWHose' can't be "
                       "disassembled with material(s).",
                   }));
    EXPECT_EQ(held(), before);
    EXPECT_TRUE(gui->calls.empty());
}

// In counted mode a material that is already held is no obstacle. One hose plus the one taken out
// of the item makes two; assembling again spends one hose and the only pump, which leaves one hose
// and the item.
TEST_F(CombinationTest, CountedModeTakesApartIntoHeldMaterials) {
    Inventory::uniqueItems() = false;
    hold({"itemRingPumpWHose", "itemHose"});
    EXPECT_TRUE(Inventory::disassembleItem("itemRingPumpWHose"));
    EXPECT_EQ(held(), (Lines{"itemHosex2", "itemRingPumpx1"}));
    EXPECT_TRUE(Inventory::assembleItem("itemRingPumpWHose"));
    EXPECT_FALSE(Inventory::assembleItem("itemRingPumpWHose")) << "the pump is used up";
    EXPECT_EQ(held(), (Lines{"itemHosex1", "itemRingPumpWHosex1"}));
}

// ---- Re-entrant calls, as the inventory bar makes them ----

TEST_F(CombinationTest, TheGUIMayCombineWhileItIsToldOfAnAddition) {
    // The bar selects each new icon; with the pump selected, taking the hose combines.
    gui->onAdd = [](const std::string& name) {
        // Runs inside addItem("itemHose"), after the hose is counted as held, or combineItems
        // would refuse it. Adding the result calls this hook again, but with another name, so it
        // doesn't recurse further.
        if (name == "itemHose") Inventory::combineItems({"itemRingPump", "itemHose"});
    };
    Lines seen;
    // Notes which materials are still held at the moment of each removal. The first note reads
    // "itemRingPump hose", as the pump is already gone and the hose is not; the second reads
    // "itemHose" alone.
    gui->onRemove = [&seen](const std::string& name) {
        seen.push_back(name + (Inventory::hasItem("itemRingPump") ? " pump" : "") +
                       (Inventory::hasItem("itemHose") ? " hose" : ""));
    };
    EXPECT_TRUE(Inventory::addItem("itemRingPump"));
    // Returns true although the hose has been spent by the time the call comes back. Callers can't
    // take true to mean that the item is still held.
    EXPECT_TRUE(Inventory::addItem("itemHose"));
    EXPECT_EQ(gui->calls, (Lines{"add itemRingPump", "add itemHose", "remove itemRingPump",
                                 "remove itemHose", "add itemRingPumpWHose"}));
    // Each removal is complete before the GUI hears of it.
    EXPECT_EQ(seen, (Lines{"itemRingPump hose", "itemHose"}));
    EXPECT_EQ(held(), Lines{"itemRingPumpWHosex1"});
}

TEST_F(CombinationTest, AssemblyCompletesWhenTheGUIEmptiesTheRegistriesMidway) {
    hold({"itemRingPump", "itemHose"});
    // The hook empties the combination registry after the first of two removals. The hose must
    // still go and the result must still enter, so assembly can't rely on the registry's record
    // once it has started to remove.
    gui->onRemove = [](const std::string& name) {
        if (name == "itemRingPump") Inventory::resetCombinationsRegistry();
    };
    EXPECT_TRUE(Inventory::combineItems({"itemHose", "itemRingPump"}));
    EXPECT_EQ(gui->calls,
              (Lines{"remove itemRingPump", "remove itemHose", "add itemRingPumpWHose"}));
    EXPECT_EQ(held(), Lines{"itemRingPumpWHosex1"});
}

TEST_F(CombinationTest, ResetEmptiesTheCombinationRegistry) {
    // One reset covers the combinations as well as the items; nobody has to call
    // resetCombinationsRegistry separately.
    EXPECT_TRUE(Inventory::resetInventory());
    EXPECT_FALSE(Inventory::isCombination("itemRingPumpWHose"));
    EXPECT_FALSE(Inventory::isCombination("itemMicrophoneWWires"));
}

}  // namespace
