// The ship played through its hotspots and the inventory bar, with real clicks: the setup,
// and the orders of play in which one part of the ship opens another.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "gui/ItemIcon.h"
#include "scenario/RadioDial.h"
#include "scenario/SafeKeypad.h"
#include "scenario/ShipTables.h"
#include "scenario/View_02.h"
#include "scenario/View_03.h"
#include "scenario/View_05.h"
#include "scenario/View_09.h"
#include "src/scenario/ShipFixture.h"
#include "system/Random.h"

namespace {

using mayday::GameAPI;
using mayday::InventoryAPI;
using Names = std::vector<std::string>;

using ShipSetupTest = ShipFixture;

TEST_F(ShipSetupTest, ANewGameRegistersTheShipAndShowsTheDeckAlone) {
    toGame();
    for (const auto& item : scenario::kItems) {
        std::string name(item.name);
        EXPECT_TRUE(InventoryAPI::isItem(name)) << name;
        EXPECT_FALSE(InventoryAPI::hasItem(name)) << name;
        // Both sides are booleans, so the check works in two directions: the two named items must
        // be combinations, and an item such as itemHose must not be one.
        EXPECT_EQ(InventoryAPI::isCombination(name),
                  name == "itemRingPumpWHose" || name == "itemMicrophoneWWires")
            << name;
        auto registered = InventoryAPI::getItem(name);
        // Must stop the test on failure, since the next two checks read through this pointer.
        ASSERT_TRUE(registered);
        EXPECT_EQ(registered->icon, name) << "the icon is the art symbol named as the item";
        EXPECT_EQ(registered->title, std::string(item.title));
    }
    // Collects the names of the views left visible. Comparing the whole list catches a second view
    // left on show as well as no view at all.
    Names visible;
    for (auto& v : game::Game::instance()->views()->children())
        if (v->visible()) visible.push_back(v->name());
    EXPECT_EQ(visible, Names{"view_01"});
    auto gui = game::Game::instance()->gui();
    EXPECT_TRUE(gui->getChildByName("leftVBtn")->visible());
    EXPECT_TRUE(gui->getChildByName("rightVBtn")->visible());
    EXPECT_FALSE(gui->getChildByName("backVBtn")->visible());
    // count() matches whole log lines, so a longer or shorter row of stars would not be counted.
    EXPECT_EQ(count(std::string(50, '*')), 1);
    // warnings() gathers the log lines that begin with [X] or [!]; an empty list means neither
    // kind was logged since the fixture began capturing.
    EXPECT_EQ(warnings(), Names{});
}

TEST_F(ShipSetupTest, PickedUpItemsShowTheirArtInTheBar) {
    toGame();
    click("game.views.view_01.itemRingPump");
    auto icon = gui::ControlPanel::slotRecord("itemRingPump");
    ASSERT_TRUE(icon);
    auto image = icon->icon->child<rt::Container>("image");
    ASSERT_TRUE(image);
    // The holder has the item's art as its single child, so the size check below measures the art
    // and not a leftover or a second picture.
    ASSERT_EQ(image->numChildren(), 1u);
    // Only the longer side has to match the icon size; the shorter one follows the art's
    // proportions and is not checked.
    EXPECT_DOUBLE_EQ(std::max(image->children()[0]->width(), image->children()[0]->height()),
                     gui::ControlPanel::ICONSIZE);
    EXPECT_EQ(warnings(), Names{});
}

// The hose may come first, and the two may be selected in either order.
TEST_F(ShipSetupTest, TheHoseBeforeTheRingPumpMakesTheSamePump) {
    for (bool pumpFirst : {true, false}) {
        SCOPED_TRACE(pumpFirst ? "ring pump selected first" : "hose selected first");
        toGame();
        clickIn("view_03", "itemHose");
        clickIn("view_01", "itemRingPump");
        // Slots keep the order of picking up: the hose is slot 0 and the pump slot 1, which is why
        // the pump's icon below is itemIcon_1.
        EXPECT_EQ(gui::ControlPanel::slots(), (Names{"itemHose", "itemRingPump"}));
        // The pump came last and is selected: a click on it lets it go.
        click("game.gui.panel.iconsCont.itemIcon_1");
        // Both passes need an empty selection here. With the pump still selected, the hose-first
        // pass would combine the two on its first click, and the second select() would then find
        // no ring pump in the bar.
        ASSERT_EQ(gui::ControlPanel::selected(), std::nullopt);
        select(pumpFirst ? "itemRingPump" : "itemHose");
        // The first item is still selected when this clicks the second one's icon, and that click
        // joins them. Both parts leave the bar and the joined pump takes over as the selection.
        select(pumpFirst ? "itemHose" : "itemRingPump");
        EXPECT_EQ(gui::ControlPanel::slots(), Names{"itemRingPumpWHose"});
        EXPECT_EQ(gui::ControlPanel::selected(), "itemRingPumpWHose");
        EXPECT_FALSE(InventoryAPI::hasItem("itemRingPump"));
        EXPECT_FALSE(InventoryAPI::hasItem("itemHose"));
        // toGame() starts by clicking the menu's play button, so each pass has to end at the main
        // menu for the next to begin a new game.
        GameAPI::gotoMainMenu();
    }
    EXPECT_EQ(warnings(), Names{});
}

TEST_F(ShipSetupTest, ThePumpFittedBeforeTheGeneratorRunsWaitsForPower) {
    toGame();
    // Puts the joined pump straight into the bar, so this test does not depend on finding and
    // combining its parts.
    InventoryAPI::addItem("itemRingPumpWHose");
    use("itemRingPumpWHose", "view_07", "fixPump");
    EXPECT_TRUE(shown("view_07", "fixedPump"));
    EXPECT_FALSE(shown("view_07", "fixPump"));
    EXPECT_TRUE(gui::ControlPanel::slots().empty());

    // Clicks twice to show that a try without power neither uses up the switch nor adds up to a
    // start.
    for (int i = 0; i < 2; ++i) click("game.views.view_07.activatePump");
    EXPECT_FALSE(shown("view_07", "activatedPump"));
    EXPECT_TRUE(shown("view_07", "activatePump")) << "the switch stays for later";
    // view_02 stays on frame 1 until the pump runs. The patch belongs to frame 2, so it must have
    // no click binding yet.
    EXPECT_EQ(view<scenario::View_02>("view_02")->currentFrame(), 1);
    EXPECT_FALSE(bound("view_02", "itemMagneticPatch")) << "no patch in the flooded state";

    InventoryAPI::addItem("itemLever");
    use("itemLever", "view_03", "useLever");
    EXPECT_TRUE(view<scenario::View_03>("view_03")->generatorActivated);
    EXPECT_TRUE(shown("view_03", "activatedGenerator"));
    // use() left view_03 on show, so clickIn() brings view_07 back before clicking the same
    // switch, which now has power.
    clickIn("view_07", "activatePump");
    EXPECT_TRUE(shown("view_07", "activatedPump"));
    auto companionway = view<scenario::View_02>("view_02");
    // Running the pump moves view_02 to frame 2 and it must stop there, with the door and the way
    // through it still hidden until the patch is used.
    EXPECT_EQ(companionway->currentFrame(), 2);
    EXPECT_FALSE(companionway->isPlaying());
    EXPECT_FALSE(shown("view_02", "goto06"));
    EXPECT_FALSE(shown("view_02", "openedDoor"));

    // The second state: the patch is picked up and used on the lock; the door opens.
    clickIn("view_02", "itemMagneticPatch");
    // No select() is needed, as the patch just picked up is already the bar's selection, and
    // view_02 is already on show.
    click("game.views.view_02.useMagneticPatch");
    EXPECT_TRUE(shown("view_02", "openedDoor"));
    click("game.views.view_02.goto06");
    EXPECT_EQ(current(), "view_06");
    EXPECT_EQ(warnings(), Names{});
}

TEST_F(ShipSetupTest, TheWayToTheSafeIsInertUntilTheSafeCodeIsHeld) {
    toGame();
    click("game.views.view_01.goto04");
    ASSERT_EQ(current(), "view_04");
    // The hotspot is visible but has no click listener, so visibility alone would not tell a
    // locked way from an open one. The click that follows confirms that the view does not change.
    EXPECT_TRUE(shown("view_04", "goto09"));
    EXPECT_FALSE(bound("view_04", "goto09"));
    click("game.views.view_04.goto09");
    EXPECT_EQ(current(), "view_04");

    clickIn("view_03", "itemSafeCode");
    // clickIn() shows view_04 again before it clicks, so the test holds whether the way is bound
    // at the pick-up or when the view is next shown.
    clickIn("view_04", "goto09");
    EXPECT_EQ(current(), "view_09");
    EXPECT_EQ(warnings(), Names{});
}

// Key b0 carries the face 1, b1 the face 2 and so on, so the indices 0, 4, 8, 1 enter the code 1 5
// 9 2.
TEST_F(ShipSetupTest, AWrongKeyOnTheSafeClearsTheEntryAndKeepsItShut) {
    toGame();
    clickIn("view_03", "itemSafeCode");
    clickIn("view_04", "goto09");
    auto keypad = std::dynamic_pointer_cast<scenario::SafeKeypad>(part("view_09", "puzzle"));
    ASSERT_TRUE(keypad);
    const std::string keys = "game.views.view_09.puzzle.b";
    // 1 5, then 1 again: cleared at the third key, which starts nothing.
    for (int k : {0, 4, 0}) click(keys + std::to_string(k));
    EXPECT_TRUE(keypad->pressed().empty());
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(keypad->child<rt::Clip>("b" + std::to_string(k))->currentFrame(), 1) << k;
    // Enters 5 9 2, the rest of the code after its first digit. Had the wrong 1 been kept as a new
    // beginning, these three keys would open the safe.
    for (int k : {4, 8, 1}) click(keys + std::to_string(k));
    EXPECT_FALSE(keypad->solved());
    EXPECT_EQ(view<scenario::View_09>("view_09")->currentFrame(), 1);
    EXPECT_TRUE(InventoryAPI::hasItem("itemSafeCode"));

    // The full code follows with no reset in between. Solving it uses up the safe code and moves
    // the view to frame 2, where the frequency lies.
    for (int k : {0, 4, 8, 1}) click(keys + std::to_string(k));
    EXPECT_EQ(count("puzzle solved"), 1);
    EXPECT_FALSE(InventoryAPI::hasItem("itemSafeCode"));
    EXPECT_TRUE(gui::ControlPanel::slots().empty());
    EXPECT_EQ(view<scenario::View_09>("view_09")->currentFrame(), 2);
    click("game.views.view_09.itemRadioFrequency");
    EXPECT_EQ(gui::ControlPanel::slots(), Names{"itemRadioFrequency"});
    EXPECT_FALSE(shown("view_09", "itemRadioFrequency")) << "picked up once";
    EXPECT_EQ(warnings(), Names{});
}

// A seed whose first four draws would put the dial on the frequency.
std::uint64_t seedDrawingTheSolution() {
    const scenario::RadioDial::Digits solution{5, 0, 7, 3};
    // Tries seeds upwards from 0 and returns the first match. There is no upper limit, so the loop
    // ends only because some seed gives 5, 0, 7, 3.
    for (std::uint64_t seed = 0;; ++seed) {
        rt::Random random(seed);
        scenario::RadioDial::Digits d{};
        // Must turn draws into digits just as the dial does, one draw per wheel from left to
        // right, or the seed found would not lead the dial to its solution.
        for (auto& digit : d) digit = scenario::RadioDial::startingDigit(random.next());
        if (d == solution) return seed;
    }
}

TEST_F(ShipSetupTest, TheDialNeverStartsOnTheFrequency) {
    // SetUp() has already started a game with the demo seed. This drops its runner and screenshot
    // folder before a second start with the chosen seed; the framework's own TearDown() later
    // clears up after that one.
    TearDown();
    start(seedDrawingTheSolution());
    toGame();
    auto dial = std::dynamic_pointer_cast<scenario::RadioDial>(part("view_08", "puzzle"));
    ASSERT_TRUE(dial);
    scenario::RadioDial::Digits faces{};
    for (int i = 0; i < scenario::RadioDial::WHEELS; ++i)
        faces[i] = dial->child<rt::Clip>("b" + std::to_string(i))->currentFrame() - 1;
    // Frames count from 1 and digits from 0, so the solution 5 0 7 3 would show as frames 6, 1, 8,
    // 4. The dial must have moved off it without counting as solved.
    EXPECT_NE(faces, dial->code());
    EXPECT_FALSE(dial->solved());
    EXPECT_EQ(count("puzzle solved"), 0);
}

// The three things the way to the transmitter waits for, in every order: only the last one
// opens it. The set's POWER lamp lights once it is both mended and powered, whatever came
// first, and stays lit when the player comes back to the room.
enum class Step { Repairs, Frequency, Generator };

class RadioOrderTest : public ShipFixture,
                       public ::testing::WithParamInterface<std::array<Step, 3>> {
  protected:
    // Asks for a click binding and not for visibility, because goto08 can be seen before it leads
    // anywhere.
    bool open() const { return bound("view_05", "goto08"); }
    bool lit() const { return shown("view_05", "powerLamp"); }
    // The lamp after the steps taken so far.
    void expectLamp(std::initializer_list<Step> taken) const {
        auto has = [&](Step s) { return std::find(taken.begin(), taken.end(), s) != taken.end(); };
        // Checks for a dark lamp as well as a lit one. Repairs and Frequency must leave it dark,
        // while Generator and Repairs light it even though the way is still closed.
        EXPECT_EQ(lit(), has(Step::Repairs) && has(Step::Generator));
    }
    // Each step brings its own items and shows the views it needs, so the steps can run in any
    // order. Repairs and Generator get their items directly; Frequency is played in full through
    // the safe.
    void take(Step step) {
        switch (step) {
            case Step::Repairs:
                InventoryAPI::addItem("itemInsulatingTape");
                InventoryAPI::addItem("itemMicrophoneWWires");
                use("itemInsulatingTape", "view_05", "fixWires");
                // Mending the wires alone must not count as a fixed radio; the flag turns true
                // only after the microphone too.
                EXPECT_FALSE(view<scenario::View_05>("view_05")->radioFixed);
                EXPECT_FALSE(open()) << "one repair of two";
                use("itemMicrophoneWWires", "view_05", "fixMicrophone");
                EXPECT_TRUE(view<scenario::View_05>("view_05")->radioFixed);
                break;
            case Step::Frequency:
                clickIn("view_03", "itemSafeCode");
                clickIn("view_04", "goto09");
                for (int k : {0, 4, 8, 1}) click("game.views.view_09.puzzle.b" + std::to_string(k));
                click("game.views.view_09.itemRadioFrequency");
                break;
            case Step::Generator:
                InventoryAPI::addItem("itemLever");
                use("itemLever", "view_03", "useLever");
                break;
        }
    }
};

TEST_P(RadioOrderTest, TheLastConditionOpensTheWayToTheTransmitter) {
    toGame();
    EXPECT_FALSE(lit());
    auto order = GetParam();
    take(order[0]);
    EXPECT_FALSE(open());
    expectLamp({order[0]});
    take(order[1]);
    EXPECT_FALSE(open());
    expectLamp({order[0], order[1]});
    // With one condition missing the click must change nothing. clickIn() itself puts view_05 on
    // show, so any other current view would mean that the way had opened early.
    clickIn("view_05", "goto08");
    EXPECT_EQ(current(), "view_05");
    take(order[2]);
    EXPECT_TRUE(open());
    EXPECT_TRUE(lit());
    clickIn("view_05", "goto08");
    EXPECT_EQ(current(), "view_08");
    // Back in the radio room by the arrows, as a player comes: the lamp is still lit.
    play("click game.gui.backVBtn\ntick 1\n");
    ASSERT_EQ(current(), "view_05");
    EXPECT_TRUE(lit());
    // shown() reads just the lamp's own visible flag; this also requires the lamp to be attached
    // to the stage.
    EXPECT_TRUE(part("view_05", "powerLamp")->onStage());
    EXPECT_EQ(warnings(), Names{});
}

// Joins the step names in order, as in GeneratorRepairsFrequency. Test names must be unique and
// hold no spaces or punctuation.
std::string orderName(const ::testing::TestParamInfo<std::array<Step, 3>>& info) {
    std::string name;
    for (Step s : info.param)
        name += s == Step::Repairs ? "Repairs" : s == Step::Frequency ? "Frequency" : "Generator";
    return name;
}

// Lists all six orders of the three steps, so each step comes last twice and is tested as the one
// that opens the way.
INSTANTIATE_TEST_SUITE_P(
    Orders, RadioOrderTest,
    ::testing::Values(std::array{Step::Repairs, Step::Frequency, Step::Generator},
                      std::array{Step::Repairs, Step::Generator, Step::Frequency},
                      std::array{Step::Frequency, Step::Repairs, Step::Generator},
                      std::array{Step::Frequency, Step::Generator, Step::Repairs},
                      std::array{Step::Generator, Step::Repairs, Step::Frequency},
                      std::array{Step::Generator, Step::Frequency, Step::Repairs}),
    orderName);

}  // namespace
