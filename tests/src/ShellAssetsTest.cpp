#include <gtest/gtest.h>

#include "ShellClasses.h"
#include "app/GameAPI.h"
#include "display/Clip.h"
#include "media/LibrarySound.h"
#include "render/Renderer.h"
#include "runtime/render/TestSurface.h"
#include "src/ShellFixture.h"

namespace {

using mayday::GameApplication;
using Lines = std::vector<std::string>;

// The shipped art with the shell's classes attached.
class ShellAssetsTest : public shelltest::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        loadShippedArt();
    }
    void startRoot() {
        root = std::dynamic_pointer_cast<mayday::GameApplication>(
            runtime->library().build("GameApplication"));
        ASSERT_TRUE(root);
        runtime->stage().addChild(root);
        root->runEntryScripts();
    }
    // A click in the middle of the object's bounds on the stage.
    void clickOn(const std::string& path) {
        auto object = find(path);
        ASSERT_TRUE(object) << path;
        clickAt(object->boundsIn(nullptr));
    }
    void clickAt(rt::Rect r) { click(r); }
};

TEST_F(ShellAssetsTest, TheShippedScreensCarryTheShellClasses) {
    startRoot();
    EXPECT_TRUE(find<clips::Preloader>("prel"));
    tick();
    ASSERT_EQ(root->currentFrame(), 3);
    EXPECT_TRUE(find<clips::PlayButton>("menu.playBtn"));
    EXPECT_TRUE(find<clips::WalkthroughButton>("menu.walkthroughBtn"));
    EXPECT_TRUE(find<clips::HelpButton>("menu.helpBtn"));
    EXPECT_TRUE(find<clips::MoreGamesButton>("menu.moreGamesBtn"));
    EXPECT_TRUE(find<clips::FacebookButton>("menu.facebookBtn"));
    EXPECT_TRUE(find<clips::Logotype>("logo"));
    // Editor clip classes carry their symbols' names.
    EXPECT_EQ(find("menu.facebookBtn")->className(), "facebookBtn");
    EXPECT_EQ(find("logo")->className(), "Logotype");
    EXPECT_EQ(count("gotoMainMenu..."), 1);

    trace.clear();
    clickOn("menu.walkthroughBtn");
    EXPECT_EQ(trace, (Lines{"browser.open \"https://example.org/walkthrough/?utm_source=example.org"
                            "&utm_medium=brandedgames&utm_campaign=mayday&utm_content=help_link\" "
                            "\"_blank\""}));

    clickOn("menu.playBtn");
    ASSERT_EQ(root->currentFrame(), 4);
    EXPECT_TRUE(find<clips::Intro>("intro"));
    EXPECT_EQ(find<rt::Clip>("intro")->totalFrames(), clips::Intro::LAST_FRAME);
    ASSERT_TRUE(find<clips::SkipButton>("intro.skipBtn"));

    mayday::GameAPI::gotoGameOver();
    EXPECT_TRUE(find<clips::GameOver>("over"));
    runtime->scheduler().advanceBy(2000);
    ASSERT_EQ(root->currentFrame(), 7);
    clickOn("replayBtn");
    EXPECT_EQ(root->currentFrame(), 3);
    EXPECT_EQ(count("gotoMainMenu..."), 2);
}

// The lamp's glow moves on its own so that it is never resampled: on every frame of the swing
// its centre is where the lamp's turn takes the lamp's own point under it.
TEST_F(ShellAssetsTest, TheLampsGlowFollowsItsSwing) {
    auto intro = std::dynamic_pointer_cast<rt::Clip>(runtime->library().build("Intro"));
    ASSERT_TRUE(intro);
    for (int frame = 106; frame < 170; ++frame) {
        intro->gotoAndStop(frame);
        auto lamp = intro->child<rt::DisplayObject>("lamp");
        auto glow = intro->child<rt::DisplayObject>("lampLight");
        ASSERT_TRUE(lamp && glow) << frame;
        EXPECT_EQ(glow->rotation(), 0) << frame;
        rt::Point a = lamp->localToGlobal({130, 150}), b = glow->localToGlobal({130, 150});
        EXPECT_NEAR(a.x, b.x, 0.05) << frame;
        EXPECT_NEAR(a.y, b.y, 0.05) << frame;
    }
}

// The rescue opens on the call going out: the panel first, then MAYDAY three times and the
// ship's name, one after another, all said before the panel fades; on the last frame, where
// the clip stops, only the rescue is left, turning on its own timeline.
TEST_F(ShellAssetsTest, TheRescueOpensOnTheCallGoingOut) {
    auto over = std::dynamic_pointer_cast<rt::Clip>(runtime->library().build("Over"));
    ASSERT_TRUE(over);
    const std::vector<std::string> said{"mayday1", "mayday2", "mayday3", "serena"};
    std::vector<int> saidAt(said.size(), 0);
    int fadeFrom = 0;
    for (int frame = 1; frame <= over->totalFrames(); ++frame) {
        over->gotoAndStop(frame);
        auto call = over->child<rt::DisplayObject>("call");
        if (frame == 1) {
            ASSERT_TRUE(call);
            EXPECT_EQ(call->alpha(), 1);
            ASSERT_TRUE(over->child<rt::DisplayObject>("txGlow"));
        }
        if (call && call->alpha() < 1 && !fadeFrom) fadeFrom = frame;
        for (std::size_t i = 0; i < said.size(); ++i) {
            auto word = over->child<rt::DisplayObject>(said[i]);
            if (word && word->alpha() == 1 && !saidAt[i]) saidAt[i] = frame;
        }
    }
    for (std::size_t i = 0; i < said.size(); ++i) {
        EXPECT_GT(saidAt[i], i ? saidAt[i - 1] : 1) << said[i];
        EXPECT_LT(saidAt[i], fadeFrom) << said[i];
    }
    // The last frame: the call gone, the rescue looping by itself.
    EXPECT_FALSE(over->child<rt::DisplayObject>("call"));
    for (auto& name : said) EXPECT_FALSE(over->child<rt::DisplayObject>(name)) << name;
    auto rescue = over->child<rt::Clip>("rescue");
    ASSERT_TRUE(rescue);
    EXPECT_EQ(rescue->totalFrames(), 48);
    EXPECT_TRUE(rescue->child<rt::DisplayObject>("heli"));
    // Replay comes after two seconds at 24 frames a second: the call is through by then.
    EXPECT_LE(saidAt.back(), 48);
}

TEST_F(ShellAssetsTest, ThePreloaderRunsFromTheLastReportToTheMenu) {
    startRoot();
    GameApplication::showProgress(1024, 1024);
    auto prel = find<rt::Clip>("prel");
    ASSERT_TRUE(prel);
    EXPECT_EQ(prel->totalFrames(), clips::Preloader::LAST_FRAME);
    tick(24);
    EXPECT_EQ(root->currentFrame(), 3);
}

// In a window the menu's art is drawn ahead while the preloader plays out, and the intro's
// while the menu waits, from copies of those screens: the copies run no script, so the game
// logs, traces and shows exactly what it would without them.
TEST_F(ShellAssetsTest, TheNextScreenIsDrawnAheadFromCopiesThatRunNothing) {
    rt::DrawAhead& ahead = runtime->drawAhead();
    ahead.setActive(true);
    startRoot();
    rendertest::Surface surface(1280, 960);
    rt::Renderer renderer;
    renderer.render(runtime->stage(), surface.s);
    auto drawAhead = [&] {
        while (ahead.step(renderer, runtime->stage(), [](std::size_t) { return true; })) {
        }
    };
    for (int screen : {3, 4}) {
        SCOPED_TRACE(screen);
        if (screen == 3) GameApplication::showProgress(1024, 1024);
        if (screen == 4) tick(24);
        EXPECT_TRUE(ahead.pending());
        clearLog();
        trace.clear();
        const std::size_t before = ahead.fetched();
        drawAhead();
        EXPECT_GT(ahead.fetched(), before);
        EXPECT_TRUE(logLines().empty());
        EXPECT_TRUE(trace.empty());
    }
    EXPECT_EQ(root->currentFrame(), 3);
    EXPECT_TRUE(find("menu"));

    // Without a window nothing is asked for.
    ahead.setActive(false);
    ahead.clear();
    mayday::GameAPI::gotoMainMenu();
    EXPECT_FALSE(ahead.pending());
}

TEST_F(ShellAssetsTest, GameMusicComesFromTheLibraryAsNewInstancesOfOneFile) {
    shelltest::TestSounds sounds(runtime->trace(), runtime->schedulerPtr());
    // Only the mixer comes from TestSounds; its own 1000 ms sample plays no part, so a length
    // above 1000 below must come from the library.
    media::LibrarySound make(runtime, sounds.mixer, "GameMusic");
    auto a = make();
    auto b = make();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "GameMusic");
    EXPECT_GT(a->length(), 1000);  // the real file's length, read once
    EXPECT_EQ(a->length(), b->length());

    auto player = media::MusicPlayer::create();
    trace.clear();
    player->playMusic(a);
    // The first playback completes at the sound's length and the player starts it again, which
    // makes two plays in the trace.
    runtime->scheduler().advanceBy(a->length());
    EXPECT_EQ(traced("sound.play GameMusic"), 2);
}

TEST_F(ShellAssetsTest, AMissingLibrarySoundIsSilence) {
    shelltest::TestSounds sounds(runtime->trace(), runtime->schedulerPtr());
    media::LibrarySound make(runtime, sounds.mixer, "NoSuchMusic");
    rt::DebugLog::Capture log;
    // A missing sound gives null; the second call shows that asking again adds no warning.
    EXPECT_FALSE(make());
    EXPECT_FALSE(make());
    ASSERT_EQ(log.warnings().size(), 1u) << "reported once";
    EXPECT_TRUE(log.warnings()[0].starts_with("mayday: sound NoSuchMusic: ")) << log.warnings()[0];
}

}  // namespace
