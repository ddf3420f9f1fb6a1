/*
 * Checks that the registered symbol names build the right puzzle classes, and how both puzzles
 * cope with art that is damaged or absent. A bad part should cost one log line while the puzzle is
 * still created and remains unsolved. The damaged cases go through the fixture with another art
 * folder; the last case creates the puzzles straight from a library with no art loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/Library.h"
#include "scenario/RadioDial.h"
#include "scenario/SafeKeypad.h"
#include "scenario/ScenarioClasses.h"
#include "src/scenario/PuzzleFixture.h"

namespace {

using Lines = std::vector<std::string>;

TEST(ScenarioClasses, EachPuzzleSymbolIsBuiltAsItsClass) {
    rt::Library library;
    scenario::registerScenarioClasses(library);
    // The cast gives null for an object of another class, so this fails on a wrong registration as
    // well as on a failed build.
    EXPECT_TRUE(std::dynamic_pointer_cast<scenario::RadioDial>(library.build("scene08")));
    EXPECT_TRUE(std::dynamic_pointer_cast<scenario::SafeKeypad>(library.build("scene09")));
}

// Art that lacks parts: each is named once, nothing crashes, and the parts that are there
// still turn; a dial or keypad missing a part of its code cannot be solved.
struct BrokenPuzzleArtTest : PuzzleFixture {
    BrokenPuzzleArtTest()
        : PuzzleFixture(std::filesystem::path(MAYDAY_FIXTURES) / "scenario" / "broken") {}
};

TEST_F(BrokenPuzzleArtTest, DialNamesEachBrokenWheel) {
    auto dial = place<scenario::RadioDial>("scene08");
    ASSERT_TRUE(dial);
    // The whole log is compared, so this also shows that b0 and b2 raise no complaint.
    EXPECT_EQ(log.take(), (Lines{
                              "[!] : [scene08] : {frame1} : Part 'b1' has 5 frames, not 10.",
                              "[!] : [scene08] : {frame1} : Part 'b3' is missing from the art.",
                          }));
    auto b0 = part(dial, 0);
    int before = b0->currentFrame();
    click(b0);
    // The start is drawn at random, so the expected frame is worked out from it: 3 leads to 4, and
    // 10 wraps to 1.
    EXPECT_EQ(b0->currentFrame(), before % 10 + 1);
    EXPECT_FALSE(dial->solved());
}

TEST_F(BrokenPuzzleArtTest, KeypadNamesEachBrokenKey) {
    auto keypad = place<scenario::SafeKeypad>("scene09");
    ASSERT_TRUE(keypad);
    EXPECT_EQ(log.take(), (Lines{
                              "[!] : [scene09] : {frame1} : Part 'b4' is missing from the art.",
                              "[!] : [scene09] : {frame1} : Part 'b7' has 1 frames, not 2.",
                          }));
    // b0 holds the first value of the code, so the click is accepted and the key stays on frame 2.
    click(part(keypad, 0));
    EXPECT_EQ(keypad->pressed(), (std::vector<int>{1}));
    EXPECT_EQ(part(keypad, 0)->currentFrame(), 2);
}

TEST(PuzzleWithoutArt, NamesEveryPartAndStaysUnsolved) {
    // Capturing has to begin before the puzzles are created, since creating them writes the lines
    // counted below.
    LogCapture log;
    rt::Library library;
    scenario::registerScenarioClasses(library);
    auto dial = library.create<scenario::RadioDial>("scene08");
    ASSERT_TRUE(dial);
    auto keypad = library.create<scenario::SafeKeypad>("scene09");
    ASSERT_TRUE(keypad);
    auto lines = log.take();
    // Four wheels and ten keys give 14 lines; the dial is created first, so its b0 leads and the
    // keypad's b9 ends the list.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines.front(), "[!] : [scene08] : {frame1} : Part 'b0' is missing from the art.");
    EXPECT_EQ(lines.back(), "[!] : [scene09] : {frame1} : Part 'b9' is missing from the art.");
    EXPECT_FALSE(dial->solved());
    EXPECT_FALSE(keypad->solved());
    // Without a runtime the dial draws from a source of its own.
    for (int n = 0; n < 20; ++n)
        for (int digit : dial->randomize()) {
            // No seed is set here, so just the range of the digits can be checked, not their
            // values.
            EXPECT_GE(digit, 0);
            EXPECT_LE(digit, 9);
        }
}

}  // namespace
