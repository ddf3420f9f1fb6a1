// The shipped walkthrough played headless with real clicks, from the menu to the rescue and
// through Replay into a second game.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scenario/ShipTables.h"
#include "src/scenario/ShipFixture.h"
#include "support/Files.h"
#include "support/Program.h"

namespace {

using Names = std::vector<std::string>;
const std::string kWalkthrough = MAYDAY_SOURCE_DIR "/assets/demo/walkthrough.txt";

using WalkthroughTest = ShipFixture;

// Strips the 20-character prefix, so "[i] : [Inventory] : Item 'itemHose' added." becomes "Item
// 'itemHose' added."; rfind from position 0 matches only at the start of a line.
Names inventoryLines(const Names& log) {
    Names out;
    for (auto& l : log)
        if (l.rfind("[i] : [Inventory] : ", 0) == 0) out.push_back(l.substr(20));
    return out;
}

// One run of the script fills the log, and the rest reads that log and the state left behind by
// it. Since the script goes on into a second game, counts cover both games while the state checks
// see only the second.
TEST_F(WalkthroughTest, TheDemoPlaysToTheRescueAndReplayStartsACleanGame) {
    std::ifstream script(kWalkthrough);
    ASSERT_TRUE(script) << kWalkthrough;
    ASSERT_NO_THROW(runner->run(script));
    auto lines = log.lines();

    EXPECT_EQ(warnings(), Names{});
    // The whole list is compared, order included, so an extra, missing or moved line fails. A
    // combination logs "combined" first, then the removal of its two parts, then the adding of the
    // result.
    EXPECT_EQ(inventoryLines(lines), (Names{
                                         "Item 'itemRingPump' added.",
                                         "Item 'itemHose' added.",
                                         "Item 'itemSafeCode' added.",
                                         "Item 'itemRingPumpWHose' combined.",
                                         "Item 'itemRingPump' removed.",
                                         "Item 'itemHose' removed.",
                                         "Item 'itemRingPumpWHose' added.",
                                         "Item 'itemLever' added.",
                                         "Item 'itemLever' removed.",
                                         "Item 'itemRingPumpWHose' removed.",
                                         "Item 'itemMagneticPatch' added.",
                                         "Item 'itemMagneticPatch' removed.",
                                         "Item 'itemWires' added.",
                                         "Item 'itemInsulatingTape' added.",
                                         "Item 'itemMicrophone' added.",
                                         "Item 'itemMicrophoneWWires' combined.",
                                         "Item 'itemMicrophone' removed.",
                                         "Item 'itemWires' removed.",
                                         "Item 'itemMicrophoneWWires' added.",
                                         "Item 'itemInsulatingTape' removed.",
                                         "Item 'itemMicrophoneWWires' removed.",
                                         "Item 'itemSafeCode' removed.",
                                         "Item 'itemRadioFrequency' added.",
                                         // kept to the end, and emptied by Replay's reset
                                         "Item 'itemRadioFrequency' removed.",
                                     }));
    EXPECT_EQ(count("puzzle solved"), 2);
    // The keypad is solved before the safe code leaves, the dial before the game is over.
    auto at = [&lines](const std::string& line) {
        // Gives the index of the first match, or lines.size() when there is none.
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    const std::string border = "+" + std::string(48, '-') + "+";
    auto over = at("| GAME OVER                                      |");
    // Without the banner the index would be lines.size(), so the test must stop here before it is
    // used as a subscript below.
    ASSERT_LT(over, static_cast<long>(lines.size()));
    EXPECT_EQ(lines[over - 1], border);
    EXPECT_EQ(lines[over + 1], border);
    // If the frequency were never added, its index would be lines.size() and this would fail too.
    EXPECT_LT(at("[i] : [Inventory] : Item 'itemRadioFrequency' added."), over);
    // The banner's top border is at over - 1, so the line before it is the last thing logged ahead
    // of the game's end.
    EXPECT_EQ(lines[over - 2], "puzzle solved");

    // Replay, then a second game from the menu: a fresh ship with an empty bar.
    EXPECT_EQ(count("| MAIN GAME                                      |"), 2);
    EXPECT_EQ(count(std::string(50, '*')), 2);
    EXPECT_EQ(mayday::GameApplication::instance()->currentLabel(), "game");
    EXPECT_TRUE(gui::ControlPanel::slots().empty());
    EXPECT_EQ(gui::ControlPanel::selected(), std::nullopt);
    // The bar's slots and the inventory are asked separately, so that an item left in either one
    // is noticed.
    for (const auto& item : scenario::kItems)
        EXPECT_FALSE(mayday::InventoryAPI::hasItem(std::string(item.name))) << item.name;
    // Gathers every visible view instead of asking about view_01 alone, so that a view still
    // showing from the first game fails the test.
    Names visible;
    for (auto& v : game::Game::instance()->views()->children())
        if (v->visible()) visible.push_back(v->name());
    EXPECT_EQ(visible, Names{"view_01"});
    EXPECT_EQ(current(), "view_01");
    // The first game took the pump, so it must be both shown and bound again for the second.
    EXPECT_TRUE(shown("view_01", "itemRingPump"));
    EXPECT_TRUE(bound("view_01", "itemRingPump"));

    // One picture per screenshot line.
    std::ifstream again(kWalkthrough);
    int wanted = 0;
    // Only a line that is exactly "screenshot" counts.
    for (std::string l; std::getline(again, l);) wanted += l == "screenshot";
    // Counts every entry in the folder, so anything else written to it during this test would
    // break the equality.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shots),
                            std::filesystem::directory_iterator()),
              wanted);
}

// `--demo` as a player starts it: its own seed, no display, no --seed.
TEST_F(WalkthroughTest, TheBinaryPlaysTheDemoWithoutARefusalOrWarning) {
    // The streams' files share the folder with the pictures, which does no harm here as this test
    // does not count its entries.
    auto out = shots / "stdout.txt";
    support::Program program;
    program.args = {MAYDAY_BINARY, "--demo", "--headless", "--screenshot-dir", shots.string()};
    program.output = out;
    program.errors = shots / "stderr.txt";
    EXPECT_EQ(support::run(program), 0);
    int solved = 0;
    for (const std::string& l : support::linesOf(support::readFile(out))) {
        // Log lines that start with [X] or [!] are the refusals and warnings; the same marks
        // further along a line are let through.
        EXPECT_FALSE(l.rfind("[X]", 0) == 0 || l.rfind("[!]", 0) == 0) << l;
        solved += l == "puzzle solved";
    }
    EXPECT_EQ(solved, 2);
}

}  // namespace
