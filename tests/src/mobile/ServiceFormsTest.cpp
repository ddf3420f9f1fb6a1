#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "HubFixture.h"
#include "display/ArtSource.h"
#include "display/DisplayPath.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "services/ServiceForm.h"
#include "services/SimulatedGameCenterService.h"
#include "services/SimulatedNotificationService.h"

namespace {

using Lines = std::vector<std::string>;

// The hub on a device, with the simulated services' forms reached the way a script reaches
// them: by stage path, clicked through the pointer at a point where the button is the topmost
// target (so a modal form above it hides it).
class ServiceFormsTest : public hubtest::HubFixture {
  protected:
    void start(const std::string& profile) {
        useDevice(profile);
        runtime->library().load(MAYDAY_SOURCE_DIR "/assets/art");
        takeTrace();
        console.clear();
    }
    // An iPhone whose player is signed in to Game Center.
    void signedIn() {
        start("iphone");
        hub().initGameCenter("board.best", "ach.first");
        wait(rt::SimulatedGameCenterService::SIGN_IN_MS);
        takeTrace();
        console.clear();
    }
    void wait(double ms) { runtime->scheduler().advanceBy(ms); }
    std::shared_ptr<rt::DisplayObject> find(const std::string& path) {
        std::string error;
        return rt::displaypath::find(stage(), path, error);
    }
    // Whether the pointer can reach the object at `path`.
    bool reachable(const std::string& path) {
        auto object = find(path);
        return object &&
               rt::displaypath::pointerPoint(runtime->pointer(), stage(), object).has_value();
    }
    ::testing::AssertionResult clickPath(const std::string& path) {
        auto object = find(path);
        if (!object) return ::testing::AssertionFailure() << path << " does not exist";
        auto at = rt::displaypath::pointerPoint(runtime->pointer(), stage(), object);
        if (!at) return ::testing::AssertionFailure() << path << " is covered";
        runtime->pointer().moveTo(at->x, at->y);
        runtime->pointer().press();
        runtime->pointer().release();
        return ::testing::AssertionSuccess();
    }
    // How many children of the stage carry the name.
    int onStage(const std::string& name) {
        int n = 0;
        for (int i = 0; i < stage().numChildren(); ++i)
            if (stage().getChildAt(i)->name() == name) ++n;
        return n;
    }
    std::string text(const std::string& path) {
        auto field = std::dynamic_pointer_cast<rt::TextField>(find(path));
        return field ? field->text() : "<no text at " + path + ">";
    }
    Lines takeConsole() { return std::exchange(console, {}); }
    Lines traced(const std::string& prefix) {
        Lines out;
        for (const auto& l : takeTrace())
            if (l.starts_with(prefix)) out.push_back(l);
        return out;
    }
};

// Every form shows while its service waits for the user, and each of its buttons plays the
// answer the service reports (the hub's console line) and takes the form away.
TEST_F(ServiceFormsTest, EachButtonGivesItsOutcomeAndClosesItsForm) {
    struct Case {
        std::string what;
        std::function<void()> open;
        std::string form, button;
        Lines console;  // the console after the click (ignoring what opening wrote)
        Lines trace;    // among the trace lines of the click, by their service's prefix
    };
    auto rated = [this] {
        start("iphone");
        hub().initRateApp("game");
        hub().rateApp();
    };
    auto composing = [this](const std::string& shareButton) {
        return [this, shareButton] {
            start("iphone");
            auto panel = hub().addShareIcons("https://example.org/app");
            rt::MouseEvent click(rt::MouseEvent::CLICK, 0, 0);
            panel->getChildByName(shareButton)->dispatchEvent(click);
        };
    };
    const Case cases[] = {
        {"leaderboard",
         [this] {
             signedIn();
             hub().showLeaderboard();
         },
         "gcLeaderboard",
         "doneBtn",
         Lines{"gamecenter view closed."},
         {}},
        {"achievements",
         [this] {
             signedIn();
             hub().showAchievements();
         },
         "gcAchievements",
         "doneBtn",
         Lines{"gamecenter view closed."},
         {}},
        {"pending sign-in",
         [this] {
             start("iphone");
             hub().initGameCenter();
         },
         "gcSignIn",
         "cancelBtn",
         Lines{"Auth failed:The player cancelled the sign-in."},
         {}},
        {"rate", rated, "ratingPrompt", "rateBtn", Lines{"ratingRateSelected"}, {}},
        {"later", rated, "ratingPrompt", "laterBtn", Lines{"ratingLaterSelected"}, {}},
        {"decline", rated, "ratingPrompt", "declineBtn", Lines{"ratingDeclineSelected"}, {}},
        {"mail sent", composing("mailBtn"), "composer", "sendBtn",
         Lines{"Mail sent!", "invokeDialog..."},
         Lines{"dialog.alert 0 \"Mail sent.\" \"\" \"OK\""}},
        {"mail saved", composing("mailBtn"), "composer", "saveBtn", Lines{"Mail saved."}, {}},
        {"mail cancelled",
         composing("mailBtn"),
         "composer",
         "cancelBtn",
         Lines{"Mail canceled."},
         {}},
        {"post", composing("twitterBtn"), "composer", "postBtn",
         Lines{"share finished.", "invokeDialog..."},
         Lines{"dialog.alert 0 \"Share finished.\" \"\" \"OK\""}},
        {"post cancelled", composing("fbBtn"), "composer", "cancelBtn", Lines{}, {}},
        {"notification",
         [this] {
             start("android");
             hub().sendLocalNotification("Come back");
             wait(3600 * 1000);
         },
         "notification", "", Lines{}, Lines{"notify.dismiss 1234"}},
        {"alert",
         [this] {
             start("iphone");
             hub().invokeDialog("Hello");
         },
         "dialog", "b0", Lines{}, Lines{"dialog.closed 0 \"0\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        EXPECT_EQ(onStage(c.form), 1);
        wait(0);  // what the service reports at once
        takeConsole();
        takeTrace();
        const std::string path = "@stage." + c.form + (c.button.empty() ? "" : "." + c.button);
        ASSERT_TRUE(clickPath(path));
        EXPECT_EQ(onStage(c.form), 0);
        EXPECT_EQ(takeConsole(), c.console);
        Lines trace;
        for (const auto& l : takeTrace())
            if (l.starts_with("dialog.") || l.starts_with("notify.")) trace.push_back(l);
        EXPECT_EQ(trace, c.trace);
        // Nothing the form promised arrives later.
        wait(60 * 1000);
        for (const auto& l : takeConsole())
            EXPECT_FALSE(l.starts_with("Auth") || l.starts_with("gamecenter view")) << l;
    }
}

TEST_F(ServiceFormsTest, TheGameCenterScreensShowWhatWasReported) {
    signedIn();
    hub().showLeaderboard();
    hub().showAchievements();
    EXPECT_EQ(text("@stage.gcLeaderboard.title"), "Leaderboard");
    EXPECT_EQ(text("@stage.gcLeaderboard.message"), "board.best");
    EXPECT_EQ(text("@stage.gcLeaderboard.row0.name"), "No scores yet");
    EXPECT_EQ(text("@stage.gcAchievements.row0.name"), "No achievements yet");
    ASSERT_TRUE(clickPath("@stage.gcAchievements.doneBtn"));
    ASSERT_TRUE(clickPath("@stage.gcLeaderboard.doneBtn"));

    // The best score of the category, and every achievement with its percent, in the order
    // first reported; a reset empties the achievements.
    hub().reportScore(120);
    hub().reportScore(80);
    hub().reportAchievement("ach.first");
    runtime->gameCenter().reportAchievement("ach.half", 50);
    runtime->gameCenter().reportScoreForCategory(999, "board.other");
    hub().showLeaderboard();
    EXPECT_EQ(text("@stage.gcLeaderboard.row0.name"), "1. Player");
    EXPECT_EQ(text("@stage.gcLeaderboard.row0.value"), "120");
    EXPECT_EQ(find("@stage.gcLeaderboard.row1"), nullptr);
    ASSERT_TRUE(clickPath("@stage.gcLeaderboard.doneBtn"));
    hub().showAchievements();
    EXPECT_EQ(text("@stage.gcAchievements.row0.name"), "ach.first");
    EXPECT_EQ(text("@stage.gcAchievements.row0.value"), "100%");
    EXPECT_EQ(text("@stage.gcAchievements.row1.name"), "ach.half");
    EXPECT_EQ(text("@stage.gcAchievements.row1.value"), "50%");
    ASSERT_TRUE(clickPath("@stage.gcAchievements.doneBtn"));
    hub().resetAchievements();
    hub().showAchievements();
    EXPECT_EQ(text("@stage.gcAchievements.row0.name"), "No achievements yet");

    // A long list shows its first rows and how many more there are.
    for (int i = 0; i < 12; ++i)
        runtime->gameCenter().reportAchievement("a" + std::to_string(i), 10);
    hub().showAchievements();
    const auto last = "@stage.gcAchievements.row" + std::to_string(rt::ServiceForm::MAX_ROWS - 1);
    EXPECT_EQ(text(last + ".name"), "and 5 more");
    EXPECT_EQ(find("@stage.gcAchievements.row" + std::to_string(rt::ServiceForm::MAX_ROWS)),
              nullptr);
}

TEST_F(ServiceFormsTest, TwoGameCenterScreensAtOnceCloseFromTheTop) {
    signedIn();
    auto badge = hub().getGamecenterBadge();
    ASSERT_NE(badge, nullptr);
    rt::MouseEvent click(rt::MouseEvent::CLICK, 0, 0);
    badge->dispatchEvent(click);
    // The leaderboard, then the achievements above it; the achievements' cover keeps the
    // pointer off the leaderboard until they close.
    EXPECT_EQ(onStage("gcLeaderboard"), 1);
    EXPECT_EQ(onStage("gcAchievements"), 1);
    EXPECT_FALSE(reachable("@stage.gcLeaderboard.doneBtn"));
    takeConsole();
    // Closed in the instant they opened: each still reports opened before closed.
    ASSERT_TRUE(clickPath("@stage.gcAchievements.doneBtn"));
    ASSERT_TRUE(clickPath("@stage.gcLeaderboard.doneBtn"));
    EXPECT_EQ(takeConsole(), (Lines{"gamecenter view opened.", "gamecenter view closed.",
                                    "gamecenter view opened.", "gamecenter view closed."}));
    wait(rt::SimulatedGameCenterService::SCREEN_MS);
    EXPECT_TRUE(takeConsole().empty());

    // Left alone, a screen closes by itself; asked for again while open, it shows anew, the
    // open one closing first.
    hub().showLeaderboard();
    wait(rt::SimulatedGameCenterService::SCREEN_MS / 2);
    hub().showLeaderboard();
    EXPECT_EQ(onStage("gcLeaderboard"), 1);
    wait(rt::SimulatedGameCenterService::SCREEN_MS / 2);
    EXPECT_EQ(onStage("gcLeaderboard"), 1);
    wait(rt::SimulatedGameCenterService::SCREEN_MS / 2);
    EXPECT_EQ(onStage("gcLeaderboard"), 0);
    EXPECT_EQ(takeConsole(), (Lines{"gamecenter view opened.", "gamecenter view closed.",
                                    "gamecenter view opened.", "gamecenter view closed."}));
}

TEST_F(ServiceFormsTest, TheSignInSheetShowsWhileASignInIsPendingOrDeferred) {
    start("iphone");
    runtime->simulation()->gameCenter->setSignInFails(true);
    hub().initGameCenter("board.best");
    EXPECT_EQ(text("@stage.gcSignIn.message"), "Signing in...");
    EXPECT_EQ(find("@stage.gcSignIn.signInBtn"), nullptr);
    // A score sent while the sign-in is pending asks for no second sheet.
    hub().reportScore(1);
    EXPECT_EQ(onStage("gcSignIn"), 1);
    wait(rt::SimulatedGameCenterService::SIGN_IN_MS);
    EXPECT_EQ(onStage("gcSignIn"), 0);

    // Not signed in: a score brings the deferred sign-in screen, whose Sign In signs in.
    hub().reportScore(2);
    EXPECT_EQ(onStage("gcSignIn"), 1);
    EXPECT_EQ(text("@stage.gcSignIn.message"), "Sign in to use Game Center.");
    runtime->simulation()->gameCenter->setSignInFails(false);
    takeTrace();
    console.clear();
    ASSERT_TRUE(clickPath("@stage.gcSignIn.signInBtn"));
    EXPECT_EQ(traced("gamecenter."), (Lines{"gamecenter.authenticateLocalPlayer"}));
    EXPECT_EQ(text("@stage.gcSignIn.message"), "Signing in...");
    wait(rt::SimulatedGameCenterService::SIGN_IN_MS);
    EXPECT_EQ(onStage("gcSignIn"), 0);
    const Lines after = takeConsole();
    EXPECT_NE(std::find(after.begin(), after.end(), "Auth succeeded!"), after.end());
    // Signed in, no sheet is needed.
    runtime->gameCenter().showAuthenticationDialog();
    EXPECT_EQ(onStage("gcSignIn"), 0);

    // The deferred screen's Cancel closes it and fails nothing.
    start("iphone");
    runtime->simulation()->gameCenter->setSignInFails(true);
    hub().initGameCenter();
    wait(rt::SimulatedGameCenterService::SIGN_IN_MS);
    runtime->gameCenter().showAuthenticationDialog();
    console.clear();
    ASSERT_TRUE(clickPath("@stage.gcSignIn.cancelBtn"));
    EXPECT_EQ(onStage("gcSignIn"), 0);
    EXPECT_TRUE(takeConsole().empty());
}

TEST_F(ServiceFormsTest, TheRatingPromptShowsOnceAndAnyAnswerTakesItAway) {
    start("android");
    stage().addChild(std::make_shared<rt::Shape>(
        std::make_shared<rt::RectArt>(rt::Rect{0, 0, 640, 480}, 0xff808080)));
    stage().getChildAt(stage().numChildren() - 1)->setName("under");
    hub().initRateApp("game");
    console.clear();
    hub().rateApp();
    hub().rateApp();
    EXPECT_EQ(onStage("ratingPrompt"), 1);
    EXPECT_EQ(takeConsole(), (Lines{"ratingDialogDisplayed", "ratingDialogDisplayed"}));
    EXPECT_EQ(text("@stage.ratingPrompt.title"), rt::SimulatedRatingService::TITLE);
    EXPECT_EQ(text("@stage.ratingPrompt.laterBtn.label"), "Remind me later");
    // Modal: the game under it takes no clicks.
    EXPECT_FALSE(reachable("@stage.under"));
    // A scripted cancel is an answer too.
    runtime->simulation()->rating->report(rt::RatingEvent::DIALOG_CANCELLED);
    EXPECT_EQ(onStage("ratingPrompt"), 0);
    EXPECT_EQ(takeConsole(), (Lines{"ratingDialogCancelled"}));
}

TEST_F(ServiceFormsTest, AFiredNotificationShowsAsABannerForAFewSeconds) {
    start("iphone");
    hub().sendLocalNotification("Come back");
    EXPECT_EQ(onStage("notification"), 0);
    wait(3600 * 1000);
    EXPECT_EQ(onStage("notification"), 1);
    EXPECT_EQ(text("@stage.notification.title"), "Come back");
    EXPECT_EQ(text("@stage.notification.message"), "Hello World!");
    EXPECT_LT(find("@stage.notification.title")->y(), 40);  // at the top of the stage
    wait(rt::SimulatedNotificationService::BANNER_MS - 1);
    EXPECT_EQ(onStage("notification"), 1);
    wait(1);
    EXPECT_EQ(onStage("notification"), 0);
    EXPECT_TRUE(traced("notify.dismiss").empty());

    // The next day's firing shows it again; a new notification firing takes its place.
    wait(24.0 * 3600 * 1000 - rt::SimulatedNotificationService::BANNER_MS);
    EXPECT_EQ(onStage("notification"), 1);
    runtime->notifications().schedule({7, "Other", "Body", 1, "flag", {}, ""});
    wait(1000);
    EXPECT_EQ(onStage("notification"), 1);
    EXPECT_EQ(text("@stage.notification.title"), "Other");
    wait(rt::SimulatedNotificationService::BANNER_MS);
    EXPECT_EQ(onStage("notification"), 0);
}

// Forms belong to the platform's services, not to the hub: a hub dropped for a new run
// leaves them working (and no longer heard), and a new platform starts with none.
TEST_F(ServiceFormsTest, AResetLeavesNoFormBehind) {
    signedIn();
    hub().showLeaderboard();
    hub().initRateApp("game");
    hub().rateApp();
    hub().invokeDialog("Hello");
    resetServices();
    console.clear();
    for (const auto& path :
         {"@stage.dialog.b0", "@stage.ratingPrompt.laterBtn", "@stage.gcLeaderboard.doneBtn"})
        EXPECT_TRUE(clickPath(path));
    EXPECT_TRUE(takeConsole().empty());
    for (const auto& name : {"dialog", "ratingPrompt", "gcLeaderboard"})
        EXPECT_EQ(onStage(name), 0);

    hub().initGameCenter();
    hub().sendLocalNotification("x");
    start("iphone");
    wait(3600 * 1000);
    for (const auto& name : {"gcSignIn", "notification", "composer"}) EXPECT_EQ(onStage(name), 0);
}

// Every form and button the automation notes list is one a script finds on the stage.
TEST_F(ServiceFormsTest, TheDocumentedFormsAndButtonsExist) {
    std::ifstream in(MAYDAY_SOURCE_DIR "/docs/automation.md");
    std::set<std::string> documented;
    bool inTable = false;
    // A button's name: "b" and its position, or a word ending in "Btn".
    auto isButton = [](const std::string& t) {
        return t.ends_with("Btn") ||
               (t.size() == 2 && t[0] == 'b' && std::isdigit(static_cast<unsigned char>(t[1])));
    };
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("#")) inTable = line == "### The simulated services' forms";
        if (!inTable || !line.starts_with("| `@stage.")) continue;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 3u) << line;
        const std::string form =
            cells[0].substr(cells[0].find('`') + 1, cells[0].rfind('`') - cells[0].find('`') - 1);
        documented.insert(form);
        const std::string& last = cells[2];
        for (std::size_t a = last.find('`'); a != last.npos; a = last.find('`', a + 1)) {
            const std::size_t b = last.find('`', a + 1);
            if (b == last.npos) break;
            const std::string token = last.substr(a + 1, b - a - 1);
            if (isButton(token)) documented.insert(form + "." + token);
            a = b;
        }
    }
    ASSERT_GE(documented.size(), 15u);

    // Every kind of form, each variant on a device of its own; what was on the stage is kept.
    std::set<std::string> found;
    auto collect = [&] {
        for (int i = 0; i < stage().numChildren(); ++i) {
            auto form = std::dynamic_pointer_cast<rt::Container>(stage().getChildAt(i));
            if (!form || form->name().empty()) continue;
            found.insert("@stage." + form->name());
            for (int k = 0; k < form->numChildren(); ++k)
                if (!form->getChildAt(k)->name().empty())
                    found.insert("@stage." + form->name() + "." + form->getChildAt(k)->name());
        }
    };
    const std::function<void()> variants[] = {
        [this] {
            start("android");
            runtime->dialogs().showMultipleChoice(0, "t", "m", {"A", "B"});
        },
        [this] {
            start("iphone");
            runtime->sharing().showMailComposer("s", {}, "b", false, nullptr);
        },
        [this] {
            start("iphone");
            runtime->sharing().showSocialComposer(rt::SocialService::Twitter, "m", nullptr, "l");
        },
        [this] {
            start("iphone");
            runtime->simulation()->gameCenter->setSignInFails(true);
            hub().initGameCenter();
            wait(rt::SimulatedGameCenterService::SIGN_IN_MS);
            runtime->gameCenter().showAuthenticationDialog();
        },
        [this] {
            signedIn();
            hub().showLeaderboard();
            hub().showAchievements();
            hub().initRateApp("game");
            hub().rateApp();
        },
        [this] {
            start("android");
            hub().sendLocalNotification("x");
            wait(3600 * 1000);
        },
    };
    for (const auto& open : variants) {
        open();
        collect();
    }
    for (const auto& path : documented) EXPECT_TRUE(found.count(path)) << path;
}

}  // namespace
