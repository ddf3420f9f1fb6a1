/*
 * Drives the shell's buttons with a simulated pointer and checks what each click leaves behind:
 * the root's frame, the trace, the log and the notice on the stage. The root's frames followed
 * here are 3 for the menu, 4 for the intro and 5 for the game. Link tests clear the trace, and
 * where they read it the log, just before the clicks they judge, because they compare the whole
 * contents and start-up lines would spoil the match. The second fixture supplies a sound source on
 * a headless mixer; the music player is reached through Game and keeps its state from one game to
 * the next, so play counts add up within a test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/GameAPI.h"
#include "app/InventoryAPI.h"
#include "clips/WalkthroughLink.h"
#include "game/Game.h"
#include "mobile/SharedStage.h"
#include "services/SimulatedServices.h"
#include "src/ShellFixture.h"

namespace {

using mayday::GameApplication;
using shelltest::ShellTest;
using Lines = std::vector<std::string>;

// The link expected for the settings made in SetUp: the second one becomes utm_source and the
// third utm_campaign. The configured page address has no trailing slash, so the "/?" comes from
// the code that builds the link. Change the settings and this text together.
const std::string ADDRESS =
    "https://example.org/walkthrough/?utm_source=example.org&utm_medium=brandedgames"
    "&utm_campaign=mayday&utm_content=help_link";
// The trace line of one opened link, with the address and the window target each in quotes. It is
// built from ADDRESS, so it has to stay below it: globals of one file are initialised from top to
// bottom.
const std::string OPEN_LINE = "browser.open \"" + ADDRESS + "\" \"_blank\"";

class ControlsTest : public ShellTest {
  protected:
    // The settings are static, so they are made again for each test, after the base set-up. A test
    // that needs other values overwrites them before it enters the menu.
    void SetUp() override {
        ShellTest::SetUp();
        GameApplication::configure({"https://example.org/walkthrough", "example.org", "mayday"});
    }
};

TEST_F(ControlsTest, PlayRollsOverAndOutThenClickGoesToTheIntroOnce) {
    startToMenu();
    auto play = find<clips::PlayButton>("menu.playBtn");
    ASSERT_TRUE(play);
    EXPECT_TRUE(play->buttonMode());
    EXPECT_TRUE(play->useHandCursor());
    EXPECT_FALSE(play->mouseChildren());
    EXPECT_FALSE(play->isPlaying());

    moveTo(shelltest::PLAY);
    EXPECT_EQ(play->currentFrame(), 2);
    moveAway();
    EXPECT_EQ(play->currentFrame(), 1);  // frame 1's script ran again and subscribed again
    moveTo(shelltest::PLAY);
    EXPECT_EQ(play->currentFrame(), 2);

    // The held things are filled just before the click, so finding them empty afterwards shows
    // that going to the intro reset the game. The single entry in the gui's removed list shows
    // that this happened once.
    shelltest::Held held;
    held.fill();
    runtime->pointer().press();
    runtime->pointer().release();
    EXPECT_EQ(root->currentFrame(), 4);
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(held.gui->removed.size(), 1u);
}

TEST_F(ControlsTest, ResubscribingOnFrameOneLeavesOneClickHandler) {
    startToMenu();
    // After three rounds a button that merely added handlers would carry several, and one click
    // would run them all.
    for (int i = 0; i < 3; ++i) {  // each pointer out re-runs frame 1 and subscribes again
        moveTo(shelltest::PLAY);
        moveAway();
    }
    // The intro frame refills what the reset emptied; a second gotoIntro from a duplicate
    // handler would reset again without entering the frame anew.
    shelltest::Held held;
    // The order is what makes this work: the reset empties the things first, then entering frame 4
    // fills them. A further reset would come with the root already on frame 4, so this script
    // would not run again and they would stay empty.
    root->addFrameScript(4, [&] {
        root->stop();
        held.fill();
    });
    click(shelltest::PLAY);
    EXPECT_EQ(root->currentFrame(), 4);
    EXPECT_TRUE(held.full());
}

TEST_F(ControlsTest, WalkthroughRollsOverAndOpensTheLinkWithItsParametersInOrder) {
    startToMenu();
    auto walk = find<clips::WalkthroughButton>("menu.walkthroughBtn");
    ASSERT_TRUE(walk);
    moveTo(shelltest::WALKTHROUGH);
    EXPECT_EQ(walk->currentFrame(), 2);
    moveAway();
    EXPECT_EQ(walk->currentFrame(), 1);
    trace.clear();
    clearLog();
    click(shelltest::WALKTHROUGH);
    // Comparing the whole trace, not searching it, also rules out a second opening by the same
    // click.
    EXPECT_EQ(trace, Lines{OPEN_LINE});
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(root->currentFrame(), 3);

    // Spells the query out in full, without the constant's line breaks. The click was already
    // matched against the constant, so the two checks together fix the order of the parameters.
    auto query = ADDRESS.substr(ADDRESS.find('?') + 1);
    EXPECT_EQ(query,
              "utm_source=example.org&utm_medium=brandedgames&utm_campaign=mayday"
              "&utm_content=help_link");
}

// The site tag and the game's name are values of the query: what would end or split it is
// percent-encoded, and the fixed parts stay as they are.
TEST_F(ControlsTest, TheLinkSettingsArePercentEncodedInTheQuery) {
    // The hostsite goes into utm_source and the gamename into utm_campaign; query is what must
    // follow the "/?".
    struct Case {
        std::string hostsite, gamename, query;
    };
    // In the second case a raw "&utm_medium=x" would add a parameter of its own and a raw "#"
    // would end the query, so they become %26, %3D and %23. The string with a zero byte needs its
    // length of 7, since a plain literal would end at "nul". The two bytes of the accented letter
    // are encoded one by one, as %C3%A9, while "~_-." stay as they are.
    const std::vector<Case> cases{
        {"example.org", "mayday",
         "utm_source=example.org&utm_medium=brandedgames"
         "&utm_campaign=mayday&utm_content=help_link"},
        {"a&utm_medium=x", "g#frag",
         "utm_source=a%26utm_medium%3Dx&utm_medium=brandedgames"
         "&utm_campaign=g%23frag&utm_content=help_link"},
        {"two words", "line\nbreak",
         "utm_source=two%20words&utm_medium=brandedgames"
         "&utm_campaign=line%0Abreak&utm_content=help_link"},
        {std::string("nul\0cut", 7), "caf\xc3\xa9/?~_-.",
         "utm_source=nul%00cut&utm_medium=brandedgames"
         "&utm_campaign=caf%C3%A9%2F%3F~_-.&utm_content=help_link"},
    };
    // The address is worked out from the current settings at each call, so the loop can change
    // them in place and needs no menu.
    GameApplication::helplink() = "https://example.org/walkthrough";
    for (const auto& c : cases) {
        GameApplication::hostsite() = c.hostsite;
        GameApplication::gamename() = c.gamename;
        EXPECT_EQ(clips::walkthroughAddress(), "https://example.org/walkthrough/?" + c.query);
    }
}

TEST_F(ControlsTest, HelpOpensTheSameLink) {
    startToMenu();
    auto help = find<clips::HelpButton>("menu.helpBtn");
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->visible());
    trace.clear();
    click(shelltest::HELP);
    EXPECT_EQ(trace, Lines{OPEN_LINE});
}

TEST_F(ControlsTest, WithLinksOffHelpIsHiddenAndNeitherControlOpens) {
    // Switched off before the menu is entered, so that the menu already reflects it on arrival.
    GameApplication::linksout() = false;
    startToMenu();
    EXPECT_FALSE(find("menu.helpBtn")->visible());
    EXPECT_TRUE(find("menu.walkthroughBtn")->visible());
    trace.clear();
    clearLog();
    click(shelltest::WALKTHROUGH);
    // The pointer can't reach a hidden button, so the click is dispatched to it directly. This
    // shows that its handling stays quiet too, not just that it is out of reach.
    rt::MouseEvent e(rt::Event::CLICK, 0, 0);
    find("menu.helpBtn")->dispatchEvent(e);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ControlsTest, WithAnEmptyHelplinkBothControlsDoNothing) {
    // Replaces the settings from SetUp before the menu comes up. With no page to lead to, the
    // whole address must be empty; a bare "/?utm_source=..." would still be opened as a link.
    GameApplication::configure({"", "example.org", "mayday"});
    startToMenu();
    trace.clear();
    clearLog();
    click(shelltest::WALKTHROUGH);
    click(shelltest::HELP);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(clips::walkthroughAddress(), "");
}

TEST_F(ControlsTest, AFailedOpenIsLoggedUnderEachControlsNameAndSwallowed) {
    startToMenu();
    // With launching on, the browser service tries to start the opener program. No program exists
    // at this path, so the start itself fails and the error is there as soon as the click returns.
    runtime->browser().setLaunching(true);
    runtime->browser().setOpener("/nonexistent/mayday-opener");
    clearLog();
    click(shelltest::WALKTHROUGH);
    click(shelltest::HELP);
    // The lines come in the order of the clicks: the help button reports under the name
    // LogoButton, so the second line is its own.
    EXPECT_EQ(logLines(), (Lines{"[X] : [WalkthroughButton] : Because of error URL is unreachable.",
                                 "[X] : [LogoButton] : Because of error URL is unreachable."}));
    EXPECT_EQ(root->currentFrame(), 3);
    EXPECT_EQ(runtime->notice().text(), rt::Runtime::NO_BROWSER_NOTICE) << "said on the stage";
    click(shelltest::WALKTHROUGH);  // still usable
    EXPECT_EQ(count("[X] : [WalkthroughButton] : Because of error URL is unreachable."), 2);
}

// An opener that starts but finds no browser (xdg-open's failure) is heard of on a later
// display tick: the same line, and the same notice on the stage.
TEST_F(ControlsTest, AnOpenerThatFindsNoBrowserIsReportedOnALaterTick) {
    startToMenu();
    runtime->startTicks();
    runtime->browser().setLaunching(true);
    // The standard command "false" starts normally and then exits with a failure status, so the
    // click itself succeeds and the failure shows only when the process has ended.
    runtime->browser().setOpener("false");
    clearLog();
    click(shelltest::WALKTHROUGH);
    EXPECT_EQ(runtime->notice().text(), "");
    // Two clocks are at work. The opener is a real process and needs real time, hence the short
    // sleeps, while the runtime notices its end only when ticks are run by hand. The 30 seconds
    // are a limit, not a wait: if they run out, the checks below fail and the test doesn't hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (runtime->browser().awaiting() && std::chrono::steady_clock::now() < deadline) {
        runtime->scheduler().runTicks(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(logLines(),
              Lines{"[X] : [WalkthroughButton] : Because of error URL is unreachable."});
    EXPECT_EQ(runtime->notice().text(), rt::Runtime::NO_BROWSER_NOTICE);
    // Moves the runtime's own clock by the notice's full showing time, so no real waiting is
    // needed.
    runtime->scheduler().advanceBy(rt::StageNotice::SHOWN_MS);
    EXPECT_EQ(runtime->notice().text(), "") << "for a moment";
}

TEST_F(ControlsTest, MoreGamesFacebookAndLogoClicksChangeNothing) {
    startToMenu();
    auto more = find<clips::MoreGamesButton>("menu.moreGamesBtn");
    auto facebook = find<clips::FacebookButton>("menu.facebookBtn");
    auto logo = find<clips::Logotype>("logo");
    ASSERT_TRUE(more && facebook && logo);
    EXPECT_TRUE(facebook->buttonMode() && facebook->useHandCursor());
    EXPECT_TRUE(logo->buttonMode() && logo->useHandCursor());
    // Makes sure the logo does listen for clicks, so the silence checked below comes from what its
    // handler does and not from a missing subscription.
    EXPECT_TRUE(logo->hasListener(rt::Event::CLICK, logo.get(), &clips::Logotype::onMouseClick));

    moveTo(shelltest::MOREGAMES);
    EXPECT_EQ(more->currentFrame(), 2);
    // Going straight from one button to the next must still count as leaving the first, which
    // returns to frame 1.
    moveTo(shelltest::FACEBOOK);
    EXPECT_EQ(more->currentFrame(), 1);
    EXPECT_EQ(facebook->currentFrame(), 1);  // no rollover

    trace.clear();
    clearLog();
    click(shelltest::MOREGAMES);
    click(shelltest::FACEBOOK);
    click(shelltest::LOGO);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(root->currentFrame(), 3);
    EXPECT_EQ(facebook->currentFrame(), 1);
}

TEST_F(ControlsTest, ReplayGoesToTheMenuAndSkipToTheGame) {
    startToMenu();
    click(shelltest::PLAY);
    EXPECT_TRUE(find<clips::SkipButton>("intro.skipBtn"));
    click(shelltest::SKIP);
    EXPECT_EQ(root->currentFrame(), 5);
    mayday::GameAPI::gotoGameOver();
    // The replay button is looked up only after two seconds of the scheduler's time have passed on
    // the game over screen.
    runtime->scheduler().advanceBy(2000);
    auto replay = find<clips::ReplayButton>("replayBtn");
    ASSERT_TRUE(replay);
    moveTo(shelltest::REPLAY);
    EXPECT_EQ(replay->currentFrame(), 2);
    // The pointer already rests on the button from the rollover check, so press and release are
    // enough for a click.
    runtime->pointer().press();
    runtime->pointer().release();
    EXPECT_EQ(root->currentFrame(), 3);
}

// On the desktop, Escape (the window sends it as the back key) on the intro is Skip; it does
// nothing on the other screens, and a phone's Back key stays the quit dialog's.
TEST_F(ControlsTest, EscapeOnTheIntroSkipsOnTheDesktopOnly) {
    struct Case {
        const char* device;
        int keyCode;
        const char* keyName;
        int frameAfter;
    };
    // On the desktop both key codes lead from frame 4 to 5. The "host" profile gets the same
    // Escape and stays on 4, so the skip depends on the device and not on the key alone.
    for (const Case& c :
         {Case{"desktop", rt::KeyboardEvent::BACK, "back", 5}, Case{"desktop", 27, "escape", 5},
          Case{"host", 27, "escape", 4}, Case{"android", rt::KeyboardEvent::BACK, "back", 4},
          Case{"iphone", 27, "escape", 4}}) {
        SCOPED_TRACE(std::string(c.device) + " " + c.keyName);
        // Each device gets a session and runtime of its own, replacing those from SetUp, so no
        // frame, dialog or listener carries over from the case before.
        support::FreshSession session;
        runtime = rt::Runtime::create(rt::SimulatedServices::make);
        runtime->device() = *rt::Device::profile(c.device);
        // The device has to be chosen before the menu starts, and the shared stage must point at
        // this runtime, or the key handling would go by another runtime's device.
        mobile::SharedStage::set(runtime->stagePtr());  // where the hub reads the device
        runtime->trace().setObserver([this](const std::string& l) { trace.push_back(l); });
        startToMenu();
        // Android's Back asks whether to quit, here and on the intro: the answer is Cancel.
        auto cancelQuit = [&] {
            // Reports whether a dialog was open and closes it if so. On the menu the call only
            // clears the way for the click on Play; on the intro its result is checked too, and
            // must be true for android alone.
            const bool asked = runtime->simulation()->dialogs->openCount() > 0;
            if (asked) runtime->simulation()->dialogs->closeTopmost(1);
            return asked;
        };
        runtime->app().pressKey(c.keyCode, c.keyName);
        EXPECT_EQ(root->currentFrame(), 3) << "the menu stays";
        cancelQuit();
        click(shelltest::PLAY);
        ASSERT_EQ(root->currentFrame(), 4);
        runtime->app().pressKey(c.keyCode, c.keyName);
        EXPECT_EQ(root->currentFrame(), c.frameAfter);
        EXPECT_EQ(cancelQuit(), std::string(c.device) == "android");
        if (c.frameAfter == 5) {
            runtime->app().pressKey(c.keyCode, c.keyName);
            EXPECT_EQ(root->currentFrame(), 5) << "the game stays";
        }
    }
}

// The game screen with a GameMusic on the headless mixer.
class MusicFlowTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        sounds = std::make_shared<shelltest::TestSounds>(runtime->trace(), runtime->schedulerPtr());
        // The function handed to GameApplication can outlive this fixture. A weak pointer keeps it
        // from holding the sounds alive, and once they are gone it returns null.
        std::weak_ptr<shelltest::TestSounds> source = sounds;
        GameApplication::setGameMusic([source] {
            auto s = source.lock();
            return s ? s->sound() : nullptr;
        });
    }
    media::MusicPlayer& player() { return game::Game::musicPlayer(); }
    double level() const {
        // Without a channel the level is -1, so "nothing is playing" can't be mistaken for a muted
        // channel, whose volume is 0.
        auto& channel = game::Game::musicPlayer().soundChannel();
        return channel ? channel->soundTransform().volume : -1;
    }
    int plays() const { return traced("sound.play GameMusic"); }
    std::shared_ptr<shelltest::TestSounds> sounds;
};

TEST_F(MusicFlowTest, TheGameScreenStartsTheMusicOnceAndGameOverStopsIt) {
    startToMenu();
    EXPECT_FALSE(player().isPlaying());  // the player lives for the whole run: "none" once only
    click(shelltest::PLAY);
    click(shelltest::SKIP);
    EXPECT_EQ(plays(), 1);
    EXPECT_TRUE(player().isPlaying());
    mayday::GameAPI::gotoMainMenu();  // the music goes on over the menu and into the next game
    mayday::GameAPI::gotoMainGame();
    EXPECT_EQ(plays(), 1);
    // One full length brings the sound to its end, and the loop shows up as a second play line in
    // the trace.
    runtime->scheduler().advanceBy(shelltest::TestSounds::LENGTH);  // and loops
    EXPECT_EQ(plays(), 2);
    mayday::GameAPI::gotoGameOver();
    EXPECT_EQ(player().state(), "stopped");
    EXPECT_EQ(traced("sound.stop"), 1);
    EXPECT_EQ(sounds->mixer->playingCount(), 0);
    // Five more lengths pass without a new play line: stopping has ended the loop as well as the
    // sound.
    runtime->scheduler().advanceBy(5 * shelltest::TestSounds::LENGTH);
    EXPECT_EQ(plays(), 2);
    mayday::GameAPI::gotoMainMenu();
    mayday::GameAPI::gotoMainGame();
    EXPECT_EQ(plays(), 3);  // from its beginning again
}

TEST_F(MusicFlowTest, MuteSurvivesANewGameWhileTheControlStartsShowingSoundOn) {
    startToMenu();
    click(shelltest::PLAY);
    click(shelltest::SKIP);
    auto mute = find<clips::MuteButton>("game.gui.muteBtn");
    ASSERT_TRUE(mute);
    EXPECT_TRUE(mute->buttonMode() && !mute->mouseChildren());
    // Frame 1 of the control stands for sound on and frame 2 for sound off.
    EXPECT_EQ(mute->currentFrame(), 1);
    click(shelltest::MUTE);
    EXPECT_EQ(mute->currentFrame(), 2);
    EXPECT_TRUE(player().isMuted());
    EXPECT_EQ(level(), 0);
    // Muting only takes the volume to 0; the music keeps running.
    EXPECT_TRUE(player().isPlaying());

    // Won, replayed: a new game with a new control and new music, still muted.
    mayday::GameAPI::gotoGameOver();
    mayday::GameAPI::gotoMainMenu();
    mayday::GameAPI::gotoIntro();
    mayday::GameAPI::gotoMainGame();
    // Game over stopped the first music, so the new game starts it a second time, and the new
    // channel must take over the mute at once.
    EXPECT_EQ(plays(), 2);
    EXPECT_EQ(level(), 0);
    auto fresh = find<clips::MuteButton>("game.gui.muteBtn");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, mute);
    // The new control begins on frame 1 although the player is muted: the frame belongs to the
    // control, the mute to the player. This is why two clicks are needed below before sound is
    // heard.
    EXPECT_EQ(fresh->currentFrame(), 1);

    click(shelltest::MUTE);  // first click: frame 2, still muted
    EXPECT_EQ(fresh->currentFrame(), 2);
    EXPECT_TRUE(player().isMuted());
    click(shelltest::MUTE);  // second: frame 1, sound on
    EXPECT_EQ(fresh->currentFrame(), 1);
    EXPECT_FALSE(player().isMuted());
    EXPECT_EQ(level(), 1);
}

}  // namespace
