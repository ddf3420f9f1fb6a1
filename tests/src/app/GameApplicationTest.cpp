#include <gtest/gtest.h>

#include "app/GameAPI.h"
#include "app/InventoryAPI.h"
#include "src/ShellFixture.h"

namespace {

using mayday::GameApplication;
using shelltest::ShellTest;

const std::string BORDER = "+------------------------------------------------+";

std::vector<std::string> box(const std::string& title) {
    std::string line = "| " + title;
    line.resize(49, ' ');
    return {BORDER, line + "|", BORDER};
}

using Lines = std::vector<std::string>;

Lines concat(std::initializer_list<Lines> parts) {
    Lines out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(ShellTest, StartUpPassesThroughToTheMenuWithTitleBoxesInOrder) {
    start();
    EXPECT_EQ(logLines(), box("PRELOADER"));
    EXPECT_EQ(root->currentFrame(), 1);
    EXPECT_TRUE(root->isPlaying()) << "frame 1 must not stop the root";
    EXPECT_EQ(GameApplication::instance(), root);

    tick();
    EXPECT_EQ(
        logLines(),
        concat({box("PRELOADER"), box("EXPORT CLASSES"), box("MAIN MENU"), {"gotoMainMenu..."}}));
    EXPECT_EQ(root->currentFrame(), 3);
    EXPECT_FALSE(root->isPlaying());
    auto lines = logLines();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 50u) << lines[i];
}

TEST_F(ShellTest, StartUpToTheMenuDoesNoResets) {
    shelltest::Held held;
    held.fill();
    startToMenu();
    EXPECT_TRUE(held.full());
}

TEST_F(ShellTest, FrameOneSetsTheLinkSettingsFromTheConfiguration) {
    GameApplication::configure({"https://example.org/walkthrough", "example.org", "mayday"});
    EXPECT_EQ(GameApplication::helplink(), "");
    start();
    EXPECT_EQ(GameApplication::helplink(), "https://example.org/walkthrough");
    EXPECT_EQ(GameApplication::hostsite(), "example.org");
    EXPECT_EQ(GameApplication::gamename(), "mayday");
    EXPECT_TRUE(GameApplication::linksout());
}

struct ProgressCase {
    double loaded, total;
    int frame;
    std::string line;
};

std::ostream& operator<<(std::ostream& out, const ProgressCase& c) {
    return out << c.loaded << "/" << c.total;
}

class ProgressTest : public ShellTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, LogsTheFloorAndShowsTheNearestPercentFrame) {
    const auto& c = GetParam();
    start();
    clearLog();
    GameApplication::showProgress(c.loaded, c.total);
    EXPECT_EQ(logLines(), Lines{c.line});
    auto prel = find<rt::Clip>("prel");
    ASSERT_TRUE(prel);
    EXPECT_EQ(prel->currentFrame(), c.frame);
    EXPECT_TRUE(prel->isPlaying());
    EXPECT_FALSE(root->isPlaying());
    EXPECT_TRUE(root->stopped());
    tick();  // stopped: the root stays on the preloader
    EXPECT_EQ(root->currentFrame(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ProgressTest,
    ::testing::Values(ProgressCase{512, 1024, 50, "512/1024 (50%)"},
                      ProgressCase{1, 3, 33, "1/3 (33%)"}, ProgressCase{2, 3, 67, "2/3 (66%)"},
                      ProgressCase{5, 8, 63, "5/8 (62%)"},      // 62.5: halves go up
                      ProgressCase{3, 200, 2, "3/200 (1%)"},    // 1.5
                      ProgressCase{1, 1000, 1, "1/1000 (0%)"},  // frame 0: the first frame
                      ProgressCase{0, 1000, 1, "0/1000 (0%)"}));

TEST_F(ShellTest, FinalReportCompletesOnceAndThePreloaderLeadsToTheMenu) {
    start();
    clearLog();
    GameApplication::showProgress(300, 1024);
    GameApplication::showProgress(1024, 1024);
    GameApplication::showProgress(2048, 1024);  // no longer received
    EXPECT_EQ(logLines(), (Lines{"300/1024 (29%)", "1024/1024 (100%)", "[%] LOADING COMPLETE"}));
    auto prel = find<rt::Clip>("prel");
    ASSERT_TRUE(prel);
    EXPECT_EQ(prel->currentFrame(), 100);
    EXPECT_TRUE(prel->isPlaying());

    clearLog();
    tick(23);
    EXPECT_EQ(root->currentFrame(), 1);
    EXPECT_EQ(prel->currentFrame(), 123);
    tick();  // frame 124 stops the preloader and sends the root to frame 2, on to the menu
    EXPECT_FALSE(prel->isPlaying());
    EXPECT_EQ(root->currentFrame(), 3);
    EXPECT_EQ(logLines(), concat({box("EXPORT CLASSES"), box("MAIN MENU"), {"gotoMainMenu..."}}));
}

TEST_F(ShellTest, ProgressWithoutATotalOrWithoutARootIsIgnored) {
    GameApplication::showProgress(10, 100);  // no root yet
    start();
    clearLog();
    GameApplication::showProgress(10, 0);
    GameApplication::showProgress(10, -5);
    EXPECT_TRUE(logLines().empty());
    EXPECT_FALSE(root->stopped());
    tick();
    EXPECT_EQ(root->currentFrame(), 3);
}

TEST_F(ShellTest, GotoOperationsBeforeARootExistDoNothing) {
    shelltest::Held held;
    held.fill();
    clearLog();
    GameApplication::gotoMainMenu();
    GameApplication::gotoIntro();
    GameApplication::gotoMainGame();
    GameApplication::gotoGameOver();
    GameApplication::gotoMoreGames();
    mayday::GameAPI::gotoMainMenu();
    EXPECT_TRUE(logLines().empty());
    EXPECT_TRUE(held.full());
}

TEST_F(ShellTest, TheAdHidingIsLoggedBeforeTheGamesResets) {
    startToMenu();
    clearLog();
    GameApplication::gotoMainGame();
    auto lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "hide ad...");
    clearLog();
    GameApplication::gotoIntro();
    EXPECT_EQ(count("hide ad..."), 0);
}

TEST_F(ShellTest, GotoOperationsGoToTheirLabelsAndStop) {
    startToMenu();
    struct Step {
        void (*go)();
        int frame;
    };
    for (auto s :
         {Step{&mayday::GameAPI::gotoIntro, 4}, Step{&mayday::GameAPI::gotoMainGame, 5},
          Step{&mayday::GameAPI::gotoGameOver, 6}, Step{&mayday::GameAPI::gotoMoreGames, 7},
          Step{&mayday::GameAPI::gotoMainMenu, 3}}) {
        s.go();
        EXPECT_EQ(root->currentFrame(), s.frame);
        EXPECT_FALSE(root->isPlaying());
    }
}

TEST_F(ShellTest, PlayThenSkipResetsTwiceInventoryFirst) {
    startToMenu();
    shelltest::Held held;
    held.fill();
    click(shelltest::PLAY);
    EXPECT_EQ(root->currentFrame(), 4);
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(held.gui->removed, Lines{"itemHose before"});

    held.fill();
    click(shelltest::SKIP);
    EXPECT_EQ(root->currentFrame(), 5);
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(held.gui->removed, Lines{"itemHose before"});
}

TEST_F(ShellTest, ResetsFindingEverythingEmptyStillChangeTheScreen) {
    startToMenu();
    shelltest::Held held;
    held.fill();
    held.gui.reset();  // the bar has gone with its screen
    click(shelltest::PLAY);
    EXPECT_TRUE(held.empty());
    click(shelltest::SKIP);
    EXPECT_EQ(root->currentFrame(), 5);
    mayday::GameAPI::gotoMainMenu();
    EXPECT_EQ(root->currentFrame(), 3);
}

TEST_F(ShellTest, EveryScreenChangeButGameOverResets) {
    startToMenu();
    shelltest::Held held;
    struct Step {
        void (*go)();
        bool resets;
    };
    for (auto s :
         {Step{&mayday::GameAPI::gotoIntro, true}, Step{&mayday::GameAPI::gotoMainGame, true},
          Step{&mayday::GameAPI::gotoGameOver, false}, Step{&mayday::GameAPI::gotoMoreGames, false},
          Step{&mayday::GameAPI::gotoMainMenu, true}}) {
        held.fill();
        s.go();
        EXPECT_EQ(held.empty(), s.resets) << root->currentFrame();
        EXPECT_EQ(held.full(), !s.resets) << root->currentFrame();
    }
}

TEST_F(ShellTest, IntroPlayedToItsEndReachesTheGameWithoutFurtherResets) {
    startToMenu();
    click(shelltest::PLAY);
    shelltest::Held held;
    held.fill();
    clearLog();
    tick(169);  // the intro reaches its frame 170 and sets the root playing
    EXPECT_EQ(root->currentFrame(), 4);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(find<rt::Clip>("intro")->isPlaying());
    tick();
    EXPECT_EQ(root->currentFrame(), 5);
    EXPECT_FALSE(root->isPlaying());
    EXPECT_EQ(logLines(), box("MAIN GAME"));
    EXPECT_TRUE(held.full());
}

TEST_F(ShellTest, EachReturnToTheMenuRunsItsFrameAgain) {
    startToMenu();
    EXPECT_EQ(count("gotoMainMenu..."), 1);
    click(shelltest::PLAY);
    mayday::GameAPI::gotoMainMenu();
    EXPECT_EQ(count("gotoMainMenu..."), 2);
    EXPECT_EQ(count(box("MAIN MENU")[1]), 2);

    // and through a won game: game over, the timer brings Replay, Replay goes to the menu
    click(shelltest::PLAY);
    click(shelltest::SKIP);
    mayday::GameAPI::gotoGameOver();
    EXPECT_EQ(count(box("GAME OVER")[1]), 1);
    runtime->scheduler().advanceBy(2000);
    EXPECT_EQ(root->currentFrame(), 7);
    click(shelltest::REPLAY);
    EXPECT_EQ(root->currentFrame(), 3);
    EXPECT_EQ(count("gotoMainMenu..."), 3);
}

TEST_F(ShellTest, GameOverShowsTheSystemPointerAndAdvancesAfterTwoSeconds) {
    startToMenu();
    mayday::GameAPI::gotoMainGame();
    runtime->mouse().hide();
    trace.clear();
    mayday::GameAPI::gotoGameOver();
    EXPECT_TRUE(runtime->mouse().visible());
    EXPECT_EQ(trace, (Lines{"mouse.show"}));
    auto over = find<clips::GameOver>("over");
    ASSERT_TRUE(over && over->timer);
    EXPECT_EQ(over->timer->repeatCount(), 1);
    runtime->scheduler().advanceBy(1999);
    EXPECT_EQ(root->currentFrame(), 6);
    runtime->scheduler().advanceBy(1);
    EXPECT_EQ(root->currentFrame(), 7);
    EXPECT_FALSE(root->isPlaying());
    EXPECT_TRUE(find("replayBtn"));
}

TEST_F(ShellTest, GameOverPlaysOnceAndStopsOnItsLastFrameWhileItsLoopTurnsOn) {
    startToMenu();
    runtime->startTicks();
    mayday::GameAPI::gotoGameOver();
    auto over = find<clips::GameOver>("over");
    ASSERT_TRUE(over);
    auto loop = over->child<rt::Clip>("loop");
    ASSERT_TRUE(loop);
    auto timer = over->timer;
    // 24 frames a second: the 48 frames are through after two seconds, Replay comes.
    runtime->scheduler().advanceBy(2500);
    EXPECT_EQ(root->currentFrame(), 7);
    EXPECT_EQ(over->currentFrame(), 48);
    EXPECT_FALSE(over->isPlaying());
    EXPECT_TRUE(loop->isPlaying());
    runtime->scheduler().advanceBy(3000);
    EXPECT_EQ(over->currentFrame(), 48) << "the opening is not played again";
    EXPECT_EQ(over->child<rt::Clip>("loop"), loop);
    int before = loop->currentFrame();
    runtime->scheduler().advanceBy(1000.0 / 24);  // one frame
    EXPECT_EQ(loop->currentFrame(), before % 4 + 1);
    EXPECT_EQ(over->timer, timer);
}

TEST_F(ShellTest, GameOverDelayCountsFromTheFirstShowingWhateverTheFrameRate) {
    startToMenu();
    runtime->stage().setFrameRate(60);  // the 48 frames are through before 2000 ms are up
    runtime->startTicks();
    mayday::GameAPI::gotoGameOver();
    runtime->scheduler().advanceBy(1990);
    EXPECT_EQ(root->currentFrame(), 6);
    runtime->scheduler().advanceBy(20);
    EXPECT_EQ(root->currentFrame(), 7);
    runtime->scheduler().advanceBy(5000);
    EXPECT_EQ(root->currentFrame(), 7);
}

TEST_F(ShellTest, GameOverTimerAfterTheClipLeftDoesNothing) {
    startToMenu();
    mayday::GameAPI::gotoGameOver();
    auto over = find<clips::GameOver>("over");  // kept alive past its screen
    ASSERT_TRUE(over);
    mayday::GameAPI::gotoMainMenu();
    EXPECT_FALSE(over->onStage());
    clearLog();
    runtime->scheduler().advanceBy(2000);
    EXPECT_EQ(root->currentFrame(), 3);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ShellTest, GameOverTimerAfterTheRootIsGoneDoesNothing) {
    startToMenu();
    mayday::GameAPI::gotoGameOver();
    auto over = find<clips::GameOver>("over");
    ASSERT_TRUE(over);
    const int overFrame = over->currentFrame();
    runtime->stage().removeChild(*root);
    root.reset();
    EXPECT_FALSE(GameApplication::instance());
    const int onStage = runtime->stage().numChildren();
    clearLog();
    runtime->scheduler().advanceBy(2000);  // must not touch a missing root
    EXPECT_FALSE(GameApplication::instance());
    EXPECT_EQ(runtime->stage().numChildren(), onStage);
    EXPECT_EQ(over->currentFrame(), overFrame);
    EXPECT_TRUE(logLines().empty());
}

}  // namespace
