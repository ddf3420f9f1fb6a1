/*
 * Drives the on-screen arrow pad through a simulated pointer, in both of its modes: one that calls
 * a direction at the press and a key-up function at the release, and one that answers to whole
 * taps. The fixture loads the art, hands the hub functions that write their names into a shared
 * list, and moves the pointer to the middle of a named button. Tests then compare that list, the
 * debug log and the pads found on the stage. The rest covers replacing and removing pads, and art
 * that is partly read or absent.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "display/Container.h"
#include "src/mobile/HubFixture.h"

namespace {

using Lines = std::vector<std::string>;
using mobile::AneGlobal;

const std::string MOVE_UP = "aneg===============moveUp()=========================";
const std::string DESTROYED = "arrowPad destroyed!!!--------------------------";
const std::string BUTTONS[] = {"upBtn", "downBtn", "leftBtn", "rightBtn"};

// A device with the shipped art, and functions that note their calls (the key-up function
// notes the code it reads).
class ArrowPadTest : public hubtest::HubFixture {
  protected:
    // The art must be loaded before a pad is asked for. The log is emptied last, so that a test
    // compares only lines written by its own calls.
    void start(const std::string& profile) {
        useDevice(profile);
        runtime->library().load(MAYDAY_SOURCE_DIR "/assets/art");
        log.take();
    }
    // The returned function holds this and its own copy of the text, so it may be called long
    // after note() returns, but not after the fixture is gone.
    AneGlobal::PadFunction note(const std::string& what) {
        return [this, what] { calls.push_back(what); };
    }
    AneGlobal::PadFunction keyUp() {
        // The code is read when the function runs, not when it is made. If the hub recorded the
        // code only after calling it, the list would show "none" or the code of the previous
        // button.
        return [this] { calls.push_back("keyUp " + hub().vk_currKeycode.value_or("none")); };
    }
    std::shared_ptr<rt::DisplayObject> button(const std::string& name) {
        return hub().padClip() ? hub().padClip()->getChildByName(name) : nullptr;
    }
    // ASSERT_TRUE works only in a function returning void, and it leaves just this helper: the
    // caller carries on with the pointer where it was.
    void pointAt(const std::string& name) {
        auto b = button(name);
        ASSERT_TRUE(b) << name;
        auto r = b->boundsIn(nullptr);
        runtime->pointer().moveTo(r.x + r.width / 2, r.y + r.height / 2);
    }
    void press(const std::string& name) {
        pointAt(name);
        runtime->pointer().press();
    }
    void release(const std::string& name) {
        pointAt(name);
        runtime->pointer().release();
    }
    void tap(const std::string& name) {
        press(name);
        runtime->pointer().release();
    }
    int padsOnStage() {
        int n = 0;
        // Each match adds one, so a replaced pad left behind on the stage would be counted as well
        // as the new one.
        for (auto& c : stage().children()) n += c->name() == "arrowPad";
        return n;
    }
    Lines calls;
};

TEST_F(ArrowPadTest, KeyUpModeHidesButtonsWithoutAFunctionAndTapModeShowsAll) {
    start("android");
    // The arguments are x, y, scale, the up, down, left and right functions, the key-up function
    // and the opacity. Up and down are left empty here to show that their buttons get hidden.
    hub().useArrowPad(10, 20, 2, {}, {}, note("left"), note("right"), {}, 0.5);
    auto pad = hub().padClip();
    ASSERT_TRUE(pad);
    EXPECT_EQ(stage().getChildAt(stage().numChildren() - 1), pad) << "the pad is topmost";
    EXPECT_EQ(pad->name(), "arrowPad");
    EXPECT_EQ(pad->x(), 10);
    EXPECT_EQ(pad->y(), 20);
    EXPECT_EQ(pad->scaleX(), 2);
    EXPECT_EQ(pad->scaleY(), 2);
    EXPECT_FALSE(button("upBtn")->visible());
    EXPECT_FALSE(button("downBtn")->visible());
    for (auto name : {"leftBtn", "rightBtn"}) {
        EXPECT_TRUE(button(name)->visible()) << name;
        EXPECT_EQ(button(name)->alpha(), 0.5) << name;
    }
    EXPECT_EQ(log.take(), (Lines{"initArrowPad--------------------------------------------"
                                 "---------------------------",
                                 "initArrowPad: touch-screen virtual keys"}));

    // Tap mode with the same functions: all four show at the default opacity; up and down do
    // nothing, and the replaced pad is gone from the stage.
    hub().initArrowPad(0, 0, 1, false, {}, {}, note("left"), note("right"));
    EXPECT_EQ(padsOnStage(), 1);
    for (const auto& name : BUTTONS) {
        EXPECT_TRUE(button(name)->visible()) << name;
        EXPECT_DOUBLE_EQ(button(name)->alpha(), 0.2) << name;
    }
    for (const auto& name : BUTTONS) tap(name);
    EXPECT_EQ(calls, (Lines{"left", "right"}));
}

// A press and a release are separate reports: the direction function runs at the press, the
// code is recorded before the key-up function runs at the release.
TEST_F(ArrowPadTest, KeyUpModeCallsTheDirectionThenRecordsTheCodeThenCallsKeyUp) {
    struct Case {
        std::string profile;
        bool touch;
    };
    for (const auto& c : {Case{"android", true}, Case{"iphone", true}, Case{"desktop", false}}) {
        SCOPED_TRACE(c.profile);
        start(c.profile);
        calls.clear();
        hub().useArrowPad(0, 0, 1, note("up"), note("down"), note("left"), note("right"), keyUp());
        EXPECT_EQ(hub().padTakesTouch(), c.touch);
        EXPECT_EQ(runtime->pointer().touchMode(), c.touch);
        // No code exists until a first release, which tells "nothing released yet" apart from any
        // recorded key.
        EXPECT_FALSE(hub().vk_currKeycode);
        press("upBtn");
        EXPECT_EQ(calls, (Lines{"up"}));
        release("upBtn");
        press("downBtn");
        release("downBtn");
        press("leftBtn");
        release("leftBtn");
        press("rightBtn");
        release("rightBtn");
        // Each pair shows the order inside the hub: the direction at the press, then "keyUp" with
        // the code of that same button, 38 for up, 40 for down, 37 for left and 39 for right.
        EXPECT_EQ(calls, (Lines{"up", "keyUp 38", "down", "keyUp 40", "left", "keyUp 37", "right",
                                "keyUp 39"}));
        // A release without a press on the button still records it.
        calls.clear();
        runtime->pointer().moveTo(0, 0);
        runtime->pointer().press();
        release("upBtn");
        EXPECT_EQ(calls, (Lines{"keyUp 38"}));

        auto lines = log.take();
        // Up was pressed once but released twice, so a count of one shows that this line belongs
        // to the press.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), MOVE_UP), 1);
        auto has = [&](const std::string& l) {
            return std::find(lines.begin(), lines.end(), l) != lines.end();
        };
        // Touch and mouse input run through different handlers, each with log lines of its own.
        // These two lines tell which set was attached.
        EXPECT_EQ(has("aneg right"), c.touch);
        EXPECT_EQ(has("vk_currKeycode 40"), !c.touch);
    }
}

TEST_F(ArrowPadTest, WithoutAKeyUpFunctionAReleaseOnlyRecordsTheCode) {
    start("desktop");
    hub().useArrowPad(0, 0, 1, note("up"), note("down"), note("left"), note("right"));
    tap("leftBtn");
    EXPECT_EQ(calls, (Lines{"left"}));
    // The code is kept as text, not as a number, and outlives the pad, so it can still be read
    // after the removal below.
    EXPECT_EQ(hub().vk_currKeycode, "37");
    // Removing the pad keeps the last code.
    hub().destroyUseArrowPad();
    EXPECT_EQ(hub().vk_currKeycode, "37");
}

TEST_F(ArrowPadTest, TapModeFollowsTheInputKindAndTheBroadcastOption) {
    struct Case {
        std::string profile;
        bool broadcast;
        bool touch;
        Lines calls;
        Lines rightLines;
    };
    const Case cases[] = {
        {"android", false, true, {"up", "right"}, {"aneg right"}},
        // The hub's own handlers are empty: a broadcast tap does nothing.
        {"android", true, true, {}, {"aneg right..."}},
        // With mouse input a click calls the function whatever broadcast says, on any system.
        {"android", true, false, {"up", "right"}, {}},
        {"desktop", false, false, {"up", "right"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile + (c.broadcast ? " broadcast" : "") + (c.touch ? " touch" : ""));
        start(c.profile);
        calls.clear();
        // The opacity is spelled out only to reach the last argument, which picks touch or mouse
        // input regardless of the profile. That is how the third case gets mouse input on Android.
        hub().initArrowPad(0, 0, 1, c.broadcast, note("up"), {}, {}, note("right"), 0.2, c.touch);
        EXPECT_EQ(hub().padTakesTouch(), c.touch);
        log.take();
        tap("upBtn");
        tap("rightBtn");
        EXPECT_EQ(calls, c.calls);
        Lines lines = log.take();
        Lines right;
        for (auto& l : lines)
            if (l.starts_with("aneg right")) right.push_back(l);
        EXPECT_EQ(right, c.rightLines);
        // A broadcast touch tap goes to the hub's own handlers, which do not write the move line.
        // In the other three cases the single tap on up writes it once.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), MOVE_UP), c.broadcast && c.touch ? 0 : 1);
        // A press alone is no tap.
        press("upBtn");
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(ArrowPadTest, EitherRemovalTakesThePadOfEitherModeAndANewPadReplacesTheOld) {
    start("android");
    hub().useArrowPad(0, 0, 1, note("up"));
    auto first = hub().padClip();
    hub().useArrowPad(0, 0, 1, note("up"));
    EXPECT_NE(hub().padClip(), first);
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(padsOnStage(), 1);
    hub().initArrowPad();
    EXPECT_EQ(padsOnStage(), 1);
    auto lines = log.take();
    // Three pads were made and two of them displaced an earlier one, across both modes, so the
    // removal line appears twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), DESTROYED), 2);

    // The old pad's buttons no longer call anything.
    calls.clear();
    stage().addChild(first);
    // Moves the old pad clear of the current one at x = 0, so the press can land only on the old
    // button. Holding first keeps that pad alive after the hub let it go.
    first->setX(300);
    auto r = first->getChildByName("upBtn")->boundsIn(nullptr);
    runtime->pointer().moveTo(r.x + r.width / 2, r.y + r.height / 2);
    runtime->pointer().press();
    EXPECT_TRUE(calls.empty());
    stage().removeChild(*first);

    hub().destroyArrowPad();
    EXPECT_FALSE(hub().padClip());
    EXPECT_EQ(padsOnStage(), 0);
    hub().initArrowPad();
    hub().destroyUseArrowPad();
    EXPECT_EQ(padsOnStage(), 0);
    // The log was emptied after the replacements. Since then each of the two removal calls found a
    // pad, while the initArrowPad() between them found none to replace.
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), DESTROYED), 2);
}

TEST_F(ArrowPadTest, RemovingWhenThereIsNoPadDoesNothingAndWritesNothing) {
    start("android");
    // Clears what starting the device wrote, so that an empty trace at the end speaks for the two
    // removals alone.
    takeTrace();
    const int children = stage().numChildren();
    hub().destroyUseArrowPad();
    hub().destroyArrowPad();
    EXPECT_TRUE(log.take().empty());
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_TRUE(takeTrace().empty());
    EXPECT_TRUE(console.empty());
    EXPECT_EQ(stage().numChildren(), children);
}

// The preloader reads the art a file at a time; a pad asked for before it reached the pad's
// file still has its four buttons.
TEST_F(ArrowPadTest, APadMadeWhileTheArtIsStillReadHasItsButtons) {
    useDevice("android");
    runtime->library().beginLoad(MAYDAY_SOURCE_DIR "/assets/art");
    // A precondition: had the pad's file been read already, the test would pass without showing
    // that asking for a pad reads it on demand.
    ASSERT_FALSE(runtime->library().isRead("ArrowPad"));
    hub().useArrowPad(0, 0, 1, note("up"), note("down"), note("left"), note("right"));
    for (const auto& name : BUTTONS) EXPECT_TRUE(button(name)) << name;
    EXPECT_FALSE(runtime->library().loaded()) << "only what the pad needs is read";
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(ArrowPadTest, ArtWithoutThePadWarnsAndShowsNone) {
    useDevice("android");
    hub().useArrowPad(0, 0, 1, note("up"));
    EXPECT_FALSE(hub().padClip());
    EXPECT_EQ(padsOnStage(), 0);
    // Must be an ASSERT, because the next line indexes the first warning and would read past the
    // end of an empty list.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("\"ArrowPad\""), std::string::npos) << log.warnings()[0];
}

}  // namespace
