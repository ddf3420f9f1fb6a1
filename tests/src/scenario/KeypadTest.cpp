/*
 * Clicks keys on a SafeKeypad and compares its entry, the frames its keys show, its solved state,
 * the solve callback and the log. The fixture places the keypad and hooks a counter to its slot.
 * Tests then send key values through one helper and read the lowered keys back through another, so
 * an entry is checked both as the keypad stores it and as the player sees it. Log checks are
 * exact, and taking the log empties it for the next comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/SafeKeypad.h"
#include "src/scenario/PuzzleFixture.h"

namespace {

using scenario::SafeKeypad;
using Lines = std::vector<std::string>;
using Values = std::vector<int>;

struct KeypadTest : PuzzleFixture {
    std::shared_ptr<SafeKeypad> keypad = place<SafeKeypad>("scene09");
    int solves = 0;

    KeypadTest() {
        // A fatal assertion cannot be used in a constructor, so a failed placement is passed over
        // here and reported by the first test.
        if (keypad) keypad->onSolve = [this] { ++solves; };
    }
    // Clicks the keys standing for these values (b0 is 1, b9 is 10).
    void enter(const Values& values) {
        // Values run from 1 while parts run from b0, so value 10 clicks b9.
        for (int v : values) click(part(keypad, v - 1));
    }
    // The values whose keys show frame 2, in key order.
    Values down() const {
        // The result follows key order, not click order: after 1, 5, 9, 2 it is 1, 2, 5, 9, while
        // pressed() keeps the order of entry.
        Values out;
        for (int i = 0; i < SafeKeypad::KEYS; ++i)
            if (part(keypad, i)->currentFrame() == 2) out.push_back(i + 1);
        return out;
    }
};

TEST_F(KeypadTest, StartsReleasedAndEmpty) {
    ASSERT_TRUE(keypad);
    // The entries in the other tests spell out this code, so a different code means changing them
    // too.
    EXPECT_EQ(keypad->code(), (Values{1, 5, 9, 2}));
    EXPECT_EQ(keypad->pressed(), Values{});
    EXPECT_FALSE(keypad->solved());
    for (int i = 0; i < SafeKeypad::KEYS; ++i) {
        EXPECT_EQ(part(keypad, i)->currentFrame(), 1);
        EXPECT_FALSE(part(keypad, i)->isPlaying());
    }
}

TEST_F(KeypadTest, EntriesOfKeys) {
    struct Case {
        const char* what;
        Values keys, pressed, down;
        bool solved;
    } cases[] = {
        {"the code", {1, 5, 9, 2}, {1, 5, 9, 2}, {1, 2, 5, 9}, true},
        {"a good start", {1, 5}, {1, 5}, {1, 5}, false},
        {"the first value again clears the entry", {1, 5, 1}, {}, {}, false},
        {"the clearing key is no new first value", {1, 5, 1, 5, 9, 2}, {}, {}, false},
        {"after clearing, the whole code", {1, 5, 1, 1, 5, 9, 2}, {1, 5, 9, 2}, {1, 2, 5, 9}, true},
        {"a wrong last key sends the three back", {1, 5, 9, 3}, {}, {}, false},
        {"a wrong key at the start", {10, 1, 5, 9, 2}, {1, 5, 9, 2}, {1, 2, 5, 9}, true},
        {"a key pressed twice", {1, 5, 5}, {}, {}, false},
    };
    // In the fourth row the third click clears the entry, so 5, 9 and 2 are each refused as a
    // first value and nothing stays down.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto fresh = place<SafeKeypad>("scene09");
        ASSERT_TRUE(fresh);
        // The helpers read this member, so it must point to the new keypad before any click.
        keypad = fresh;
        solves = 0;
        // The slot belongs to the keypad object, so each new one needs its own hook.
        keypad->onSolve = [this] { ++solves; };
        log.take();

        enter(c.keys);
        EXPECT_EQ(keypad->pressed(), c.pressed);
        EXPECT_EQ(down(), c.down);
        EXPECT_EQ(keypad->solved(), c.solved);
        EXPECT_EQ(solves, c.solved ? 1 : 0);
        EXPECT_EQ(log.take(), c.solved ? Lines{"puzzle solved"} : Lines{});
        runtime->stage().removeChild(*keypad);
    }
}

TEST_F(KeypadTest, AWrongKeyAfterThreeGoodOnesReleasesThemAll) {
    enter({1, 5, 9});
    EXPECT_EQ(down(), (Values{1, 5, 9}));
    enter({7});
    EXPECT_EQ(down(), Values{});
    EXPECT_EQ(keypad->pressed(), Values{});
    // The entry starts over from the first value.
    enter({2});
    // Had the three good keys been kept, this 2 would have completed the code.
    EXPECT_FALSE(keypad->solved());
    enter({1, 5, 9, 2});
    EXPECT_TRUE(keypad->solved());
}

TEST_F(KeypadTest, ASolvedKeypadIgnoresClicks) {
    enter({1, 5, 9, 2});
    ASSERT_TRUE(keypad->solved());
    log.take();
    for (int i = 0; i < SafeKeypad::KEYS; ++i)
        EXPECT_FALSE(
            part(keypad, i)->hasListener(rt::Event::CLICK, keypad.get(), &SafeKeypad::onClick));
    enter({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 5, 9, 2});
    EXPECT_EQ(down(), (Values{1, 2, 5, 9}));
    EXPECT_EQ(keypad->pressed(), (Values{1, 5, 9, 2}));
    EXPECT_EQ(solves, 1);
    EXPECT_EQ(log.take(), Lines{});
}

TEST_F(KeypadTest, SolvesWithAnEmptySlot) {
    keypad->onSolve = nullptr;
    enter({1, 5, 9, 2});
    EXPECT_TRUE(keypad->solved());
    EXPECT_EQ(log.take(), Lines{"puzzle solved"});
}

TEST_F(KeypadTest, ASlotThatReleasesTheKeypadEndsTheClickSafely) {
    // As when the safe's view moves on to its open state and drops the keypad.
    keypad->onSolve = [this] {
        ++solves;
        runtime->stage().removeChild(*keypad);
        keypad.reset();
    };
    enter({1, 5, 9});
    // Looked up before the click, because the slot empties the pointer that the lookup needs.
    auto last = part(keypad, 1);
    click(last);
    EXPECT_FALSE(keypad);
    EXPECT_EQ(solves, 1);
    EXPECT_EQ(last->currentFrame(), 2);
    EXPECT_EQ(log.take(), Lines{"puzzle solved"});
}

}  // namespace
