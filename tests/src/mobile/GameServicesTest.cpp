/*
 * Drives the hub's Game Center, GameCircle and analytics calls against simulated services and
 * checks what each call sends and what the player is told. The hub's requests show up as trace
 * lines, read with services(), and its messages as console lines, read with takeConsole(). Answers
 * arrive only when wait() moves the scheduler's clock, so each test makes a call, checks the
 * immediate lines, advances the clock and then checks the answer. Both readers empty what they
 * return, so every check covers only what happened since the one before. start() or signedIn()
 * begins a scene with a new platform and hub.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "display/Clip.h"
#include "display/DisplayObject.h"
#include "display/TextField.h"
#include "services/SimulatedGameCenterService.h"
#include "services/SimulatedGameCircleService.h"
#include "src/mobile/HubFixture.h"

namespace {

using Lines = std::vector<std::string>;

// The hub on a device profile, with the trace kept to the game services' lines.
class GameServicesTest : public hubtest::HubFixture {
  protected:
    // Each call builds a new runtime with its own art library, so the badge symbol has to be
    // registered every time. The three recorders are emptied last, which keeps the start-up lines
    // out of the test's checks.
    void start(const std::string& profile) {
        useDevice(profile);
        runtime->library().registerClass<rt::Clip>("GamecenterMc");
        // Android's detection starts the lifecycle handler, which says so on the console.
        if (profile == "android") hub().isForAndroid();
        log.take();
        takeTrace();
        console.clear();
    }
    // Moves the simulated clock; no real time passes, so the limits can be tested to the
    // millisecond.
    void wait(double ms) { runtime->scheduler().advanceBy(ms); }
    // The trace lines of the game services since the last call.
    Lines services() {
        // takeTrace() empties the whole trace, so the lines that do not match are dropped for good
        // and cannot be checked afterwards.
        Lines out;
        for (auto& l : takeTrace())
            if (l.starts_with("gamecenter.") || l.starts_with("gamecircle.") ||
                l.starts_with("analytics."))
                out.push_back(l);
        return out;
    }
    // Returns the collected lines and leaves the list empty for the next check.
    Lines takeConsole() { return std::exchange(console, {}); }
    bool has(const Lines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Game Center set up on an iPhone and signed in (or not, when the setting says so).
    void signedIn(bool fails = false) {
        // Starts over with a new device, so hub state and ids from earlier in the test are gone.
        // The failure setting is made before the set-up that begins the sign-in, and the wait lets
        // its answer arrive before the lines are thrown away.
        start("iphone");
        runtime->simulation()->gameCenter->setSignInFails(fails);
        hub().initGameCenter("board.best", "ach.first");
        wait(rt::SimulatedGameCenterService::SIGN_IN_MS);
        takeConsole();
        services();
    }
    // Dispatches the event straight to the target with no pointer or hit test, so it also reaches
    // a badge that is hidden or not on a stage.
    void click(rt::DisplayObject& target) {
        rt::Event e(rt::Event::CLICK);
        target.dispatchEvent(e);
    }
};

TEST_F(GameServicesTest, SetUpOnAnIphoneSignsInAMomentLater) {
    start("iphone");
    hub().initGameCenter("board.best", "ach.first");
    EXPECT_EQ(takeConsole(), (Lines{"initializing GameCenter...", "GameCenter Initialized.",
                                    "Checking os level support...", "try auth user.",
                                    "waiting for auth...", "Game Center is ready."}));
    // The ids are stored during the call itself, before the sign-in has been answered.
    EXPECT_EQ(hub().leaderboard_id, "board.best");
    EXPECT_EQ(hub().achievement_id, "ach.first");
    // One millisecond short of the delay nothing may be reported; the next millisecond brings the
    // answer.
    wait(rt::SimulatedGameCenterService::SIGN_IN_MS - 1);
    EXPECT_TRUE(takeConsole().empty());
    wait(1);
    EXPECT_EQ(takeConsole(),
              (Lines{"Auth succeeded!", "auth player:Player=G:1000000001,underage?false"}));
    EXPECT_EQ(hub().logText()->text(), "auth player:Player=G:1000000001,underage?false");
}

TEST_F(GameServicesTest, SignInThatFailsIsReported) {
    start("iphone");
    runtime->simulation()->gameCenter->setSignInFails(true);
    // Called without ids, which are optional and have no bearing on the sign-in.
    hub().initGameCenter();
    wait(rt::SimulatedGameCenterService::SIGN_IN_MS);
    EXPECT_EQ(takeConsole().back(), "Auth failed:The player could not be signed in.");
    EXPECT_FALSE(runtime->gameCenter().isUserAuthenticated());
}

TEST_F(GameServicesTest, OffIosTheSetUpDoesNothingAndStoresNoIds) {
    for (const std::string profile : {"android", "desktop"}) {
        SCOPED_TRACE(profile);
        start(profile);
        hub().initGameCenter("board.best", "ach.first");
        // Gives a late answer time to show up, since a sign-in started by mistake would say so
        // only after its delay.
        wait(1000);
        EXPECT_TRUE(takeConsole().empty());
        EXPECT_TRUE(services().empty());
        EXPECT_EQ(hub().leaderboard_id, "");
        EXPECT_EQ(hub().achievement_id, "");
        // Nor is an achievement reported there.
        hub().reportAchievement("ach.first");
        EXPECT_TRUE(services().empty());
    }
}

// Setting up twice must not add the listeners twice. Two sign-ins print two success lines; with
// doubled listeners they would print four, and the single score report below would be answered
// twice.
TEST_F(GameServicesTest, ASecondSetUpAnswersEachReportOnce) {
    start("iphone");
    hub().initGameCenter();
    hub().initGameCenter();
    wait(rt::SimulatedGameCenterService::SIGN_IN_MS);
    const Lines lines = takeConsole();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Auth succeeded!"), 2);  // one per sign-in
    hub().reportScore(5);
    takeConsole();
    wait(rt::SimulatedGameCenterService::ANSWER_MS);
    // Nothing follows the slash because the set-up was given no leaderboard id.
    EXPECT_EQ(takeConsole(), (Lines{"score report success:5/"}));
}

// Three scenes: a score sent without sign-in, one sent after it, and one on Android. Being signed
// out does not hold a score back: the sign-in screen is asked for, the report still goes out, and
// the service answers with a failure.
TEST_F(GameServicesTest, ScoresWithAndWithoutSignIn) {
    // Not signed in: the deferred sign-in screen, and the score goes anyway (and fails).
    start("iphone");
    runtime->simulation()->gameCenter->setSignInFails(true);
    hub().initGameCenter("board.best");
    // Drops the lines of the set-up so that the next check sees only what reportScore causes.
    services();
    takeConsole();
    hub().reportScore(42.5);
    EXPECT_EQ(services(),
              (Lines{"gamecenter.isUserAuthenticated false", "gamecenter.showAuthenticationDialog",
                     "gamecenter.reportScoreForCategory 42.5 \"board.best\""}));
    const std::string line = "################# GameCenter ################### Report Score- 42.5";
    EXPECT_EQ(takeConsole(), (Lines{"not logged in!", line}));
    // The score line goes to the debug log as well as to the console.
    EXPECT_TRUE(has(log.take(), line));
    wait(rt::SimulatedGameCenterService::SIGN_IN_MS);
    // The failed sign-in is answered within the same wait, so the score's failure is looked for
    // among several lines.
    EXPECT_TRUE(has(takeConsole(),
                    "score report failed:msg=The local player is not signed in.,cd=6,scr=42.5,"
                    "cat=board.best"));

    signedIn();
    hub().reportScore(120);
    EXPECT_EQ(services(), (Lines{"gamecenter.isUserAuthenticated true",
                                 "gamecenter.reportScoreForCategory 120 \"board.best\""}));
    wait(rt::SimulatedGameCenterService::ANSWER_MS);
    EXPECT_EQ(takeConsole().back(), "score report success:120/board.best");

    // On Android the score line alone.
    start("android");
    hub().reportScore(7);
    EXPECT_TRUE(services().empty());
    EXPECT_EQ(takeConsole(),
              (Lines{"################# GameCenter ################### Report Score- 7"}));
}

TEST_F(GameServicesTest, AchievementsNeedSignInAndAreAlwaysComplete) {
    start("iphone");
    // Without a set-up the hub says the player is not logged in and does not even ask the service;
    // after a failed sign-in, further down, it does ask.
    hub().reportAchievement("ach.first");  // no set-up
    EXPECT_TRUE(services().empty());
    EXPECT_EQ(takeConsole(), (Lines{"not logged in!"}));

    signedIn();
    // The caller passes only an id, and the hub always reports the achievement at 100 percent.
    hub().reportAchievement("ach.first");
    EXPECT_EQ(services(), (Lines{"gamecenter.isUserAuthenticated true",
                                 "gamecenter.reportAchievement \"ach.first\" 100"}));
    wait(rt::SimulatedGameCenterService::ANSWER_MS);
    EXPECT_EQ(takeConsole(), (Lines{"achievement report success:ach.first"}));
    hub().resetAchievements();
    EXPECT_TRUE(has(services(), "gamecenter.resetAchievements"));
    wait(rt::SimulatedGameCenterService::ANSWER_MS);
    EXPECT_TRUE(takeConsole().empty());  // a reset says nothing

    signedIn(true);
    hub().resetAchievements();
    hub().showLeaderboard();
    hub().showAchievements();
    // Each of the three calls asks once whether the player is signed in and stops there, so three
    // identical lines are the whole trace.
    EXPECT_TRUE(services() == Lines(3, "gamecenter.isUserAuthenticated false"));
    // showAchievements() announces itself before it checks the sign-in, which is why its own line
    // comes ahead of the last refusal.
    EXPECT_EQ(takeConsole(),
              (Lines{"not logged in!", "not logged in!", "showAchievements...", "not logged in!"}));
}

TEST_F(GameServicesTest, TheBadgeShowsOnIosAndItsClickOpensTheScreens) {
    signedIn();
    auto badge = hub().getGamecenterBadge();
    ASSERT_TRUE(badge);
    // A second call returns the same object, so the badge is made once for each hub.
    EXPECT_EQ(badge, hub().getGamecenterBadge());
    EXPECT_TRUE(badge->visible());
    EXPECT_DOUBLE_EQ(badge->scaleX(), 0.8);
    EXPECT_DOUBLE_EQ(badge->scaleY(), 0.8);
    const Lines debug = log.take();
    EXPECT_TRUE(has(debug, "################# Got Gamecenter Badge ###################"));
    EXPECT_TRUE(has(debug, "gamecenterMc.visible true"));

    // With a leaderboard id: the leaderboard, then the achievements.
    services();
    click(*badge);
    EXPECT_TRUE(has(log.take(), "################# Show GameCenter ###################"));
    EXPECT_EQ(services(),
              (Lines{"gamecenter.isUserAuthenticated true",
                     "gamecenter.showLeaderboardForCategory \"board.best\"",
                     "gamecenter.isUserAuthenticated true", "gamecenter.showAchievements"}));
    EXPECT_EQ(takeConsole(), (Lines{"################# Show GameCenter ###################",
                                    "showAchievements...", "showing achievements..."}));
    // The opened reports are queued with no delay: they are missing right after the click and
    // arrive once the scheduler runs, even without time passing.
    wait(0);
    EXPECT_EQ(takeConsole(), (Lines{"gamecenter view opened.", "gamecenter view opened."}));
    wait(rt::SimulatedGameCenterService::SCREEN_MS);
    EXPECT_EQ(takeConsole(), (Lines{"gamecenter view closed.", "gamecenter view closed."}));

    // Without one: only the achievements.
    hub().leaderboard_id.clear();
    click(*badge);
    EXPECT_EQ(services(),
              (Lines{"gamecenter.isUserAuthenticated true", "gamecenter.showAchievements"}));
}

// On Android the badge is still created, only invisible, so callers get an object and not null. A
// click sent to it prints the line but asks no service.
TEST_F(GameServicesTest, TheBadgeIsHiddenOnAndroidAndItsClickOpensNothing) {
    start("android");
    auto badge = hub().getGamecenterBadge();
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->visible());
    EXPECT_TRUE(has(log.take(), "gamecenterMc.visible false"));
    takeConsole();
    click(*badge);
    EXPECT_TRUE(services().empty());
    EXPECT_EQ(takeConsole(), (Lines{"################# Show GameCenter ###################"}));
}

TEST_F(GameServicesTest, GameCircleWritesItsOwnLinesBeforeTheAnswer) {
    start("android");
    hub().initGameCircle();
    EXPECT_TRUE(takeConsole().empty());
    wait(rt::SimulatedGameCircleService::ANSWER_MS);
    EXPECT_EQ(takeConsole(), (Lines{"Service ready! Extension v.1.0 (simulated)"}));
    EXPECT_EQ(services(), (Lines{"gamecircle.create", "gamecircle.setPopupLocation TOP_CENTER"}));

    // One progress report and the full answer line expected for it.
    struct Case {
        std::string id;
        double percent;
        std::string answer;
    };
    // The rows share one simulated service and depend on their order: ach.a at 50 is not earned,
    // the first 100 earns it, and a repeated 100 no longer counts as new. The last row goes past
    // the 0 to 100 range and comes back as a failure.
    const Case cases[] = {
        {"ach.a", 50,
         "[GameCircleAchievement type=achievementSubmitted errorMessage=\"\" "
         "achievementId=\"ach.a\" newlyEarned=false percentComplete=50]"},
        {"ach.a", 100,
         "[GameCircleAchievement type=achievementSubmitted errorMessage=\"\" "
         "achievementId=\"ach.a\" newlyEarned=true percentComplete=100]"},
        // Earned once only.
        {"ach.a", 100,
         "[GameCircleAchievement type=achievementSubmitted errorMessage=\"\" "
         "achievementId=\"ach.a\" newlyEarned=false percentComplete=100]"},
        {"ach.b", 120,
         "[GameCircleAchievement type=achievementSubmitFailed errorMessage=\"percent must be "
         "from 0 to 100\" achievementId=\"ach.b\" newlyEarned=false percentComplete=120]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        hub().GameCircle_UpdateAchievementProgress(c.id, c.percent);
        // The two lines written by the hub are there at once. Taking them here leaves only the
        // service's answer for the check after the wait.
        EXPECT_EQ(takeConsole(), (Lines{"submitting achievement " + c.id + " at " +
                                            rt::formatNumber(c.percent) + "%...",
                                        "waiting for achievement.."}));
        wait(rt::SimulatedGameCircleService::ANSWER_MS);
        EXPECT_EQ(takeConsole(), (Lines{c.answer}));
    }
}

TEST_F(GameServicesTest, AnalyticsLogsTheSampleEventsInOrder) {
    start("iphone");
    // The hub sends its whole series of sample events inside this call, so no wait is needed. The
    // width, height and dpi are those of the iphone profile.
    hub().initFlurry("APPID123");
    EXPECT_EQ(
        services(),
        (Lines{"analytics.startSession \"APPID123\"", "analytics.logEvent \"User did something\"",
               "analytics.logEvent \"Screen resolution\" width=\"640\" height=\"960\" "
               "dpi=\"326\"",
               "analytics.startTimedEvent \"User playing game\"",
               "analytics.endTimedEvent \"User playing game\"",
               "analytics.logError \"NullPointer\" \"Attempt to use a reference to a "
               "null pointer\""}));
    EXPECT_TRUE(takeConsole().empty());
}

// A hub dropped for a new run hears nothing more from the bridges it listened to.
TEST_F(GameServicesTest, AReportAfterTheHubIsGoneIsNotHeard) {
    start("iphone");
    hub().initGameCenter();
    hub().initGameCircle();
    // Leaves three answers outstanding when the hub goes: the Game Center sign-in, the GameCircle
    // start and this report.
    hub().GameCircle_UpdateAchievementProgress("ach.a", 10);
    // Only the hub is dropped. The runtime and its services stay, so the pending answers still
    // come due during the wait.
    mobile::AneGlobal::resetForNewRun();
    takeConsole();
    wait(1000);
    EXPECT_TRUE(takeConsole().empty());
}

}  // namespace

namespace {

// start() would register the badge symbol, so the device is chosen directly. Callers have to be
// ready for a null badge, with the reason given on the console only.
TEST_F(GameServicesTest, ABuildWithoutTheBadgeArtGetsNoBadgeAndSaysWhy) {
    useDevice("iphone");  // no GamecenterMc in this library
    EXPECT_EQ(hub().getGamecenterBadge(), nullptr);
    EXPECT_EQ(console, (Lines{"ERROR:art library: no symbol named 'GamecenterMc'"}));
}

}  // namespace
