/*
 * Checks how an Android or desktop app reacts to leaving the foreground, coming back and being
 * quit. Device detection, run by hub().isForAndroid(), starts the NE handler; from then on app
 * events and keys reach it, and it mutes or restores the app and announces the change through
 * EventBroadcaster. Quitting takes a longer path: the Back key opens a dialog, its OK broadcasts
 * QUIT, and the app then exits. On iOS the handler is not started, so the same events do nothing.
 * The tests watch the trace, the console and a list of the broadcasts received.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "display/TextField.h"
#include "event/EventBroadcaster.h"
#include "event/GlobalEvent.h"
#include "mobile/android/NE.h"
#include "src/mobile/HubFixture.h"

namespace {

using event::EventBroadcaster;
using event::GlobalEvent;
using Lines = std::vector<std::string>;

// An Android device whose lifecycle handler started through detection, with the app-wide
// broadcasts counted.
class LifecycleTest : public hubtest::HubFixture {
  protected:
    // The listeners are added after useDevice, which resets the broadcaster and would drop them.
    // Detection then starts the handler on the devices that have one, and its start-up lines are
    // thrown away.
    void start(const std::string& profile = "android", const std::string& lang = "en") {
        useDevice(profile, lang);
        for (auto type : {GlobalEvent::GAME_PAUSED, GlobalEvent::GAME_RESUME, GlobalEvent::QUIT})
            EventBroadcaster::getIns().addEventListener(
                type, [this](rt::Event& e) { broadcasts.push_back(e.type()); });
        hub().isForAndroid();
        log.take();
        takeTrace();
    }
    bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // The types of the broadcasts in the order they came. start() does not empty it, so a test
    // that starts twice sees both runs together.
    Lines broadcasts;
};

// SetUp has reset both classes, so each constructor here is also the first use of its class and
// must still be refused, with the proper instance made on the way.
TEST_F(LifecycleTest, SecondInstancesAreRefused) {
    struct Case {
        std::function<void()> construct;
        std::string message;
    };
    const Case cases[] = {
        {[] { EventBroadcaster second; }, "EventBroadcaster ins exists already"},
        {[] { mobile::NE second; }, "NE ins exists already"},
    };
    for (const auto& c : cases) {
        try {
            c.construct();
            ADD_FAILURE() << "made a second instance";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(log.take(), Lines{"init NE"}) << "only the first handler was made";
}

TEST_F(LifecycleTest, DetectionStartsTheHandlerOnceOnAndroidAndOnTheDesktop) {
    start();
    EXPECT_TRUE(mobile::NE::started());
    EXPECT_EQ(mobile::NE::getIns().targetFrameRate(), 24);
    // The handler took its target of 24 when it started; changing the stage afterwards must not
    // alter the rate it goes back to.
    stage().setFrameRate(30);
    hub().isForAndroid();  // starts nothing again
    EXPECT_EQ(mobile::NE::getIns().targetFrameRate(), 24);
    runtime->app().deactivate();
    // A second handler or a doubled listener would record the pause twice.
    EXPECT_EQ(broadcasts, Lines{"game_paused"}) << "one listener only";

    useDevice("desktop");
    hub().isForAndroid();
    EXPECT_TRUE(mobile::NE::started());
}

TEST_F(LifecycleTest, OnIosTheHandlerNeverStarts) {
    start("iphone");
    EXPECT_FALSE(mobile::NE::started());
    runtime->app().deactivate();
    runtime->app().pressKey(rt::KeyboardEvent::BACK, "back");
    // The empty trace covers both events: leaving the app muted nothing, and Back opened no
    // dialog.
    EXPECT_EQ(takeTrace(), Lines{}) << "neither silenced nor asked";
    // QUIT has no listener: nothing quits.
    GlobalEvent quit(GlobalEvent::QUIT);
    // The fixture's own listener only records the event, so the app stays open because no handler
    // is there to act on it.
    EventBroadcaster::getIns().dispatchEvent(quit);
    EXPECT_FALSE(runtime->app().exiting());
}

TEST_F(LifecycleTest, TheBackgroundIsSilentAndAllButFrozen) {
    start();
    auto& ne = mobile::NE::getIns();
    runtime->app().deactivate();
    // Going away twice in a row is deliberate. If the handler saved the current frame rate each
    // time, the second pass would save 1e-07 and the app would never return to 24.
    runtime->app().deactivate();
    EXPECT_TRUE(ne.gamePaused);
    EXPECT_EQ(stage().frameRate(), 1e-7);
    EXPECT_EQ(takeTrace(), (Lines{"sound.global 0", "stage.frameRate 1e-07", "sound.global 0",
                                  "stage.frameRate 1e-07"}));
    EXPECT_EQ(log.take().back(), "---------------------in bgMode--_stage.frameRate-1e-07");
    runtime->app().activate();
    EXPECT_FALSE(ne.gamePaused);
    EXPECT_EQ(stage().frameRate(), 24);
    EXPECT_EQ(takeTrace(), (Lines{"sound.global 1", "stage.frameRate 24"}));
    // Each deactivation is broadcast, the repeated one included, so listeners have to bear two
    // pauses in a row.
    EXPECT_EQ(broadcasts, (Lines{"game_paused", "game_paused", "game_resume"}));
    // Coming back without going away still restores everything.
    runtime->app().activate();
    EXPECT_EQ(broadcasts.back(), "game_resume");
    // The Home key goes to the background; other keys do nothing.
    runtime->app().pressKey(65, "a");
    EXPECT_FALSE(ne.gamePaused);
    // Home leads to the same paused state as a deactivation, without the app reporting one.
    runtime->app().pressKey(rt::KeyboardEvent::HOME, "home");
    EXPECT_TRUE(ne.gamePaused);
}

TEST_F(LifecycleTest, BackAsksAndOnlyOkQuits) {
    start();
    auto& app = runtime->app();
    app.pressKey(rt::KeyboardEvent::BACK, "back");
    // The Chinese title is written first, then the device language, then the title in use: the
    // English one replaces it because the language is en.
    EXPECT_EQ(log.take(), (Lines{"BACKSPACE or BACK is pressed", "確認退出遊戲？", "en",
                                 "Are you sure to quit game?"}));
    EXPECT_EQ(takeTrace(),
              Lines{"dialog.multi 0 \"Are you sure to quit game?\" \"\" \"OK\" \"Cancel\""});
    EXPECT_EQ(runtime->simulation()->dialogs->openCount(), 1u);
    // Buttons are numbered from 0 in the order they were given, so 0 is OK and 1 is Cancel.
    ASSERT_TRUE(runtime->simulation()->dialogs->closeTopmost(1));
    EXPECT_EQ(hub().logText()->text(), "Dialog Closed: id=0 button=1");
    EXPECT_FALSE(app.exiting());
    EXPECT_EQ(runtime->simulation()->dialogs->openCount(), 0u);

    app.pressKey(rt::KeyboardEvent::BACK, "back");  // asks again
    // An index outside the two buttons is refused and the dialog stays open, which the next line
    // relies on to close it with OK.
    EXPECT_FALSE(runtime->simulation()->dialogs->closeTopmost(2)) << "no third button";
    ASSERT_TRUE(runtime->simulation()->dialogs->closeTopmost(0));
    EXPECT_TRUE(app.exiting());
    EXPECT_EQ(broadcasts, Lines{"QUIT"});
    EXPECT_TRUE(has(console, "quitGame executed..."));
    EXPECT_EQ(console.back(), "dispatchEvent(new GlobalEvent(GlobalEvent.QUIT))");
    // This also empties the trace, so the last check of the test can tell a second exit from this
    // first one.
    EXPECT_TRUE(has(takeTrace(), "app.exit"));

    // An exit request after the quit is cancelled, and the exit is asked for again.
    EXPECT_FALSE(app.requestExit());
    runtime->scheduler().advanceBy(300);
    EXPECT_FALSE(has(takeTrace(), "app.exit")) << "the app exits once";
}

// The alert and the quit dialog share the id 0, and both have OK as button 0, so the closing
// report reads the same for each. The quit therefore has to hang on which dialog was closed and
// not on those two numbers.
TEST_F(LifecycleTest, AnAlertsOkDoesNotQuit) {
    start();
    hub().quitGameDialog();
    // Opened second, so it lies on top and is the one closed first.
    runtime->dialogs().showAlert(0, "Shared", "Thanks", "OK");
    ASSERT_TRUE(runtime->simulation()->dialogs->closeTopmost(0));  // the alert, on top
    EXPECT_EQ(hub().logText()->text(), "Dialog Closed: id=0 button=0");
    EXPECT_FALSE(runtime->app().exiting());
    ASSERT_TRUE(runtime->simulation()->dialogs->closeTopmost(0));  // the quit dialog
    EXPECT_TRUE(runtime->app().exiting());
}

// An ad that comes while the quit dialog is open lies beneath it, as under a native dialog:
// the dialog's OK still takes a real click and quits.
TEST_F(LifecycleTest, AdsShownWhileTheQuitDialogIsOpenStayBeneathIt) {
    start();
    // The ad back end is set up before the dialog opens, but both ads are shown after it, which is
    // the order under test.
    hub().init_pellam_init();
    runtime->app().pressKey(rt::KeyboardEvent::BACK, "back");
    auto dialog = std::dynamic_pointer_cast<rt::Container>(stage().getChildByName("dialog"));
    ASSERT_TRUE(dialog);
    hub().pellam_showBanner(5);  // a banner across the middle, where the dialog's buttons are
    hub().init_pellam_inter();   // and an interstitial over the whole stage
    ASSERT_TRUE(stage().getChildByName("rotationInterstitial"));
    EXPECT_EQ(stage().getChildAt(stage().numChildren() - 1).get(), dialog.get());

    // b0 is the button with index 0, the OK.
    auto ok = dialog->getChildByName("b0");
    ASSERT_TRUE(ok);
    const rt::Rect r = ok->boundsIn(nullptr);
    auto& pointer = runtime->pointer();
    // Aims at the middle of the button and uses the real pointer path, so an ad lying over the
    // dialog would take the press and the app would not exit.
    pointer.moveTo(r.x + r.width / 2, r.y + r.height / 2);
    pointer.press();
    pointer.release();
    EXPECT_TRUE(runtime->app().exiting());
    EXPECT_TRUE(stage().getChildByName("rotationInterstitial")) << "the ad stays for its own click";
}

// Any of the three Chinese codes gets the Chinese title without folding to one variant first, and
// fr stands for the languages that fall back to English. The device is started anew for each code.
TEST_F(LifecycleTest, ChineseLocalesGetTheChineseTitle) {
    for (std::string lang : {"zh-TW", "zh", "zh-CN", "fr"}) {
        SCOPED_TRACE(lang);
        start("android", lang);
        hub().quitGameDialog();
        const std::string title = lang == "fr" ? "Are you sure to quit game?" : "確認退出遊戲？";
        EXPECT_EQ(takeTrace(), Lines{"dialog.multi 0 \"" + title + "\" \"\" \"OK\" \"Cancel\""});
    }
}

// A repeated call must not start the service again: the trace holds a single dialog.start for the
// two calls.
TEST_F(LifecycleTest, TheDialogServiceStartsOnce) {
    start();
    hub().run_dialog_server();
    hub().run_dialog_server();
    EXPECT_EQ(takeTrace(), Lines{"dialog.start"});
    EXPECT_EQ(console.back(), "Dialog Version: " + runtime->dialogs().version());
    EXPECT_TRUE(has(console, "Dialog Supported: true"));
}

TEST_F(LifecycleTest, AGlobalEventCopiesAndDescribesItself) {
    GlobalEvent e(GlobalEvent::GAME_DATA, std::string("payload"), true, false);
    // The copy has to carry the type, the payload and both flags. The payload is held as std::any,
    // and any_cast throws unless it is asked for the exact stored type, so the test stores a
    // std::string and not a literal.
    GlobalEvent copy = e.clone();
    EXPECT_EQ(copy.type(), "game_data");
    EXPECT_EQ(std::any_cast<std::string>(copy.data), "payload");
    EXPECT_TRUE(copy.bubbles());
    EXPECT_EQ(copy.toString(),
              "[GlobalEvent type=\"game_data\" bubbles=true cancelable=false eventPhase=2]");
}

}  // namespace
