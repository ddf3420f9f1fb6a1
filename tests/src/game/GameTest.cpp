/*
 * Exercises the static registry and navigation functions of Game against a display tree built in
 * code. Each test drives those functions, then compares two things: the exact log lines written
 * since the last take(), and which view clips and arrows are visible. Since take() also empties
 * the capture, setup steps end with a bare take() so that the next comparison holds just the lines
 * of the step under test. The log texts and their order are therefore part of what is pinned here.
 * The later tests cover a replaced game clip, a session without one, and the GameAPI functions
 * that forward to Game.
 */
#include <gtest/gtest.h>

#include "app/GameAPI.h"
#include "game/Cursor.h"
#include "game/Game.h"
#include "game/Hint.h"
#include "src/game/GameTree.h"
#include "src/game/LogCapture.h"
#include "support/FreshSession.h"

namespace {

using game::Game;
using game::Transits;
using Lines = std::vector<std::string>;

// Members are built in declaration order and destroyed in reverse, so log exists before the tree
// is built and outlives it.
struct GameTest : ::testing::Test {
    LogCapture log;
    // The tree holds four view clips, but none is registered; each test registers the ones it
    // needs.
    GameTree tree{{"view_01", "view_02", "view_03", "view_04"}};

    // view_01 leads left to view_02 and right to view_04; view_02 back to view_01.
    void registerScenario() {
        // view_03 gets a clip but no registration, and several tests rely on that gap. A failed
        // ASSERT returns from this helper only, so the calling test body would still go on.
        ASSERT_TRUE(Game::registerView("view_01", Transits{.left = "view_02", .right = "view_04"}));
        ASSERT_TRUE(Game::registerView("view_02", Transits{.back = "view_01"}));
        ASSERT_TRUE(Game::registerView("view_04", Transits{.left = "view_01"}));
        // Throws away the registration lines so that callers start from an empty log.
        log.take();
    }
};

TEST_F(GameTest, RegisterViewLogsItsRecordAndMakesTheClipAButton) {
    // view_02 is not registered yet: the transit only needs its clip.
    EXPECT_TRUE(Game::registerView("view_01", Transits{.left = "view_02"}));
    // A record was passed, so all three directions are listed in the fixed order back, left,
    // right, with "undefined" for the ones it leaves out.
    EXPECT_EQ(log.take(), (Lines{"[$] VIEW 'view_01' REGISTERED:", "      store: views.view_01",
                                 "      transits: ", "      - back: undefined",
                                 "      - left: view_02", "      - right: undefined"}));
    auto view = Game::getView("view_01");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->name(), "view_01");
    // Compares pointers: the store is the very clip found under `views`, not another one of the
    // same name.
    EXPECT_EQ(view->getStore(), tree.view("view_01"));
    EXPECT_EQ(view->getTransit("left"), "view_02");
    EXPECT_FALSE(view->isTransit("back"));
    EXPECT_TRUE(tree.view("view_01")->buttonMode());
    EXPECT_TRUE(tree.view("view_01")->useHandCursor());

    // No record at all: no direction lines.
    EXPECT_TRUE(Game::registerView("view_02"));
    EXPECT_EQ(log.take(), (Lines{"[$] VIEW 'view_02' REGISTERED:", "      store: views.view_02",
                                 "      transits: "}));
    EXPECT_TRUE(Game::isView("view_02"));
}

TEST_F(GameTest, RegisterViewRefusalsChangeNothing) {
    ASSERT_TRUE(Game::registerView("view_01", Transits{.left = "view_02"}));
    log.take();

    // Both targets have clips, so the duplicate name is the only ground for refusal. Left staying
    // view_02 and right staying unset show that the second record is neither swapped in nor
    // merged.
    EXPECT_FALSE(Game::registerView("view_01", Transits{.left = "view_03", .right = "view_04"}));
    EXPECT_EQ(log.take(),
              (Lines{"[X] : [Game] : {registerView} : View 'view_01' already registered."}));
    EXPECT_EQ(Game::getView("view_01")->getTransit("left"), "view_02");
    EXPECT_FALSE(Game::getView("view_01")->isTransit("right"));

    EXPECT_FALSE(Game::registerView("view_99"));
    EXPECT_EQ(log.take(), (Lines{"[X] : [Game] : {registerView} : View 'view_99' can't be "
                                 "registered with nonexistent clip."}));
    EXPECT_FALSE(Game::isView("view_99"));

    // Once the art has the clip, the same name registers.
    tree.views->addChild(GameTree::box("view_99", {0, 0, 640, 480}));
    // The clip is looked for on each call, so an earlier refusal of the same name leaves nothing
    // behind that blocks it.
    EXPECT_TRUE(Game::registerView("view_99"));
}

TEST_F(GameTest, TransitToAMissingClipIsRefusedAndTheDirectionLineStillFollows) {
    // A bad transit doesn't fail the registration: the call returns true and the other direction
    // is stored. The refusal appears after the "transits: " heading and ahead of the back line, so
    // the order of these lines matters.
    EXPECT_TRUE(Game::registerView("view_01", Transits{.back = "view_99", .left = "view_02"}));
    EXPECT_EQ(
        log.take(),
        (Lines{"[$] VIEW 'view_01' REGISTERED:", "      store: views.view_01",
               "      transits: ", "[X] : [View] : Back transit view must be name of view's clip.",
               "      - back: undefined", "      - left: view_02", "      - right: undefined"}));
    EXPECT_FALSE(Game::getView("view_01")->isTransit("back"));
}

TEST_F(GameTest, SetTransitAcceptsOnlyTheThreeDirectionsAndExistingClips) {
    // Registered without a record, so each direction starts unset and the table below can tell a
    // stored transit from a refused one.
    ASSERT_TRUE(Game::registerView("view_01"));
    auto view = Game::getView("view_01");
    log.take();
    // `stored` is the expected result of setTransit and of isTransit afterwards. One flag can
    // serve both because no direction appears twice in the table. An unknown direction is refused
    // silently, while a missing or empty clip name is refused with a line naming the direction.
    struct Case {
        std::string direction, target;
        bool stored;
        Lines lines;
    } cases[] = {
        {"back", "view_02", true, {}},
        {"up", "view_02", false, {}},
        {"left",
         "view_99",
         false,
         {"[X] : [View] : Left transit view must be name of view's clip."}},
        {"right", "", false, {"[X] : [View] : Right transit view must be name of view's clip."}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.direction + " " + c.target);
        EXPECT_EQ(view->setTransit(c.direction, c.target), c.stored);
        EXPECT_EQ(log.take(), c.lines);
        EXPECT_EQ(view->isTransit(c.direction), c.stored);
    }
    // The clip is looked for when the transit is set.
    tree.views->addChild(GameTree::box("view_99", {0, 0, 640, 480}));
    // The table had this same pair refused; adding the clip is all that changed.
    EXPECT_TRUE(view->setTransit("left", "view_99"));
    EXPECT_EQ(view->getTransit("left"), "view_99");
    EXPECT_EQ(log.take(), Lines{});

    // Asking for an unknown direction gives an empty result and logs nothing, as the single line
    // expected by the next log check confirms.
    EXPECT_EQ(view->getTransit("up"), std::nullopt);
    EXPECT_EQ(view->getTransitView("up"), nullptr);

    // The target view is looked up in the registry when asked for, not when stored.
    EXPECT_EQ(view->getTransitView("back"), nullptr);
    // The line names getView, which shows that the lookup of the target goes through the registry
    // and reports there.
    EXPECT_EQ(log.take(), (Lines{"[X] : [Game] : {getView} : View 'view_02' isn't registered."}));
    ASSERT_TRUE(Game::registerView("view_02"));
    EXPECT_EQ(view->getTransitView("back"), Game::getView("view_02"));
    EXPECT_EQ(view->getTransitStore("back"), tree.view("view_02"));
}

TEST_F(GameTest, FirstPlayViewHidesEveryViewClipAndSetsTheArrows) {
    registerScenario();
    // Turns on the back arrow too, which view_01 has no transit for, so that hiding it is seen as
    // well as showing the others.
    tree.setArrows(true, true, true);
    Game::playView("view_01");
    EXPECT_EQ(log.take(), Lines{});
    // view_03 was never registered and is hidden all the same.
    EXPECT_EQ(tree.visibleViews(), Lines{"view_01"});
    // view_01 has left and right but no back, so just those two words remain.
    EXPECT_EQ(tree.visibleArrows(), "left right");
    EXPECT_EQ(Game::currentView(), Game::getView("view_01"));

    // Showing the current view again keeps it and re-evaluates the arrows.
    tree.setArrows(true, false, false);
    // The arrows were set to the exact opposite of view_01's transits, so all three must flip for
    // the next check to hold.
    Game::playView("view_01");
    EXPECT_EQ(tree.visibleViews(), Lines{"view_01"});
    EXPECT_EQ(tree.visibleArrows(), "left right");

    Game::playView("view_02");
    EXPECT_EQ(tree.visibleViews(), Lines{"view_02"});
    EXPECT_EQ(tree.visibleArrows(), "back");
}

TEST_F(GameTest, PlayViewOfAnUnregisteredNameChangesNothing) {
    registerScenario();
    // view_03 does have a clip, so the refusal rests on the registry alone.
    Game::playView("view_03");
    EXPECT_EQ(log.take(), (Lines{"[X] : [Game] : {playView} : View 'view_03' isn't registered."}));
    // All four clips are still showing: the refusal comes before the step that hides the others on
    // a first play.
    EXPECT_EQ(tree.visibleViews(), (Lines{"view_01", "view_02", "view_03", "view_04"}));
    EXPECT_EQ(Game::currentView(), nullptr);
}

TEST_F(GameTest, MovesChangeOnlyTheTwoClipsConcerned) {
    registerScenario();
    Game::playView("view_01");
    // The first play hid view_03. Showing it by hand makes it a marker: a move that hid every view
    // clip again would hide it too.
    tree.view("view_03")->setVisible(true);

    Game::playLeftView();
    // visibleViews() follows the child order of `views`, not the order in which the clips were
    // shown.
    EXPECT_EQ(tree.visibleViews(), (Lines{"view_02", "view_03"}));
    EXPECT_EQ(tree.visibleArrows(), "back");
    EXPECT_EQ(Game::currentView()->name(), "view_02");

    Game::playBackView();
    EXPECT_EQ(Game::currentView()->name(), "view_01");
    Game::playRightView();
    EXPECT_EQ(Game::currentView()->name(), "view_04");
    // After left, back and right, view_01 and view_02 are hidden, view_04 is on show, and the
    // marker is untouched.
    EXPECT_EQ(tree.visibleViews(), (Lines{"view_03", "view_04"}));
    EXPECT_EQ(tree.visibleArrows(), "left");
    EXPECT_EQ(log.take(), Lines{});
}

TEST_F(GameTest, MoveRefusalsLeaveViewsAndArrowsAlone) {
    registerScenario();
    // The moves are static and take no arguments, so a plain function pointer can hold each one.
    struct Case {
        void (*move)();
        std::string line;
    };
    // No current view yet.
    for (auto c : {Case{Game::playBackView, "{playBackView} : CurrentView is undefined."},
                   Case{Game::playLeftView, "{playLeftView} : CurrentView is undefined."},
                   Case{Game::playRightView, "{playRightView} : CurrentView is undefined."}}) {
        c.move();
        EXPECT_EQ(log.take(), Lines{"[X] : [Game] : " + c.line});
    }

    Game::playView("view_02");
    tree.setArrows(false, true, true);  // deliberately unlike view_02's ways
    for (auto c : {Case{Game::playLeftView, "{playLeftView} : CurrentView has no left view."},
                   Case{Game::playRightView, "{playRightView} : CurrentView has no right view."}}) {
        c.move();
        EXPECT_EQ(log.take(), Lines{"[X] : [Game] : " + c.line});
        // view_02 has only a back transit, so re-evaluated arrows would read "back". Finding "left
        // right" proves that a refused move leaves them alone.
        EXPECT_EQ(tree.visibleViews(), Lines{"view_02"});
        EXPECT_EQ(tree.visibleArrows(), "left right");
    }
}

TEST_F(GameTest, MoveToAClipThatIsNotRegisteredStaysOnTheCurrentView) {
    // The transit is accepted because view_03 has a clip; that it isn't registered comes out only
    // when the move is made.
    ASSERT_TRUE(Game::registerView("view_01", Transits{.left = "view_03"}));
    Game::playView("view_01");
    log.take();
    Game::playLeftView();
    EXPECT_EQ(log.take(), (Lines{"[X] : [Game] : {getView} : View 'view_03' isn't registered."}));
    EXPECT_EQ(Game::currentView()->name(), "view_01");
    EXPECT_EQ(tree.visibleViews(), Lines{"view_01"});
    // The left arrow stays on because arrows follow the stored transits, whether or not the target
    // is registered.
    EXPECT_EQ(tree.visibleArrows(), "left");
}

TEST_F(GameTest, UpdateTransitsAddsAndReplacesButNeverClears) {
    registerScenario();
    Game::playView("view_01");

    Game::updateTransits("view_03", Transits{.back = "view_01"});
    EXPECT_EQ(log.take(),
              (Lines{"[X] : [Game] : {updateTransits} : View 'view_03' isn't registered."}));

    // view_02 is not on show: the arrows keep showing view_01's ways.
    Game::updateTransits("view_02", Transits{.left = "view_03"});
    EXPECT_EQ(log.take(),
              (Lines{"[i] : [Game] : Transits for view 'view_02' updated:", "      - back: view_01",
                     "      - left: view_03", "      - right: undefined"}));
    EXPECT_EQ(Game::getView("view_02")->getTransit("back"), "view_01");
    EXPECT_EQ(Game::getView("view_02")->getTransit("left"), "view_03");
    EXPECT_EQ(tree.visibleArrows(), "left right");

    // A null record changes nothing and writes no direction lines.
    Game::updateTransits("view_01", std::nullopt);
    EXPECT_EQ(log.take(), (Lines{"[i] : [Game] : Transits for view 'view_01' updated:"}));
    // view_01 is the current view, so its new way shows at once, without another playView: "left
    // right" becomes "back left right".
    Game::updateTransits("view_01", Transits{.back = "view_04"});
    log.take();
    EXPECT_EQ(tree.visibleArrows(), "back left right");
}

TEST_F(GameTest, LookupsOfUnregisteredViewsAreRefused) {
    registerScenario();
    tree.view("view_01")->addChild(GameTree::box("itemRingPump", {0, 0, 10, 10}));
    EXPECT_EQ(Game::getViewStoreChild("view_01", "itemRingPump"),
              tree.view("view_01")->getChildByName("itemRingPump"));
    // A missing child of a registered view gives null without a log line; only an unregistered
    // view is reported.
    EXPECT_EQ(Game::getViewStoreChild("view_01", "nothing"), nullptr);
    EXPECT_EQ(Game::getViewStore("view_02"), tree.view("view_02"));
    EXPECT_EQ(log.take(), Lines{});

    EXPECT_EQ(Game::getView("view_03"), nullptr);
    EXPECT_EQ(Game::getViewStore("view_03"), nullptr);
    EXPECT_EQ(Game::getViewStoreChild("view_03", "itemRingPump"), nullptr);
    // isView is a plain question and logs nothing, so the five calls in this group leave four
    // lines, each under the name of the function called.
    EXPECT_FALSE(Game::isView("view_03"));
    EXPECT_FALSE(Game::unregisterView("view_03"));
    EXPECT_EQ(log.take(),
              (Lines{"[X] : [Game] : {getView} : View 'view_03' isn't registered.",
                     "[X] : [Game] : {getViewStore} : View 'view_03' isn't registered.",
                     "[X] : [Game] : {getViewStoreChild} : View 'view_03' isn't registered.",
                     "[X] : [Game] : {unregisterView} : View 'view_03' isn't registered."}));
}

TEST_F(GameTest, UnregisterViewKeepsTheCurrentView) {
    registerScenario();
    Game::playView("view_01");
    // Holds the view itself, since the registry can't supply it for comparison once the name is
    // gone.
    auto current = Game::currentView();
    EXPECT_TRUE(Game::unregisterView("view_01"));
    EXPECT_FALSE(Game::isView("view_01"));
    EXPECT_EQ(Game::currentView(), current);
    // The move still works because it reads the transits of the current view, which needs no
    // registry entry of its own. The target view_02 is still registered.
    Game::playLeftView();
    EXPECT_EQ(Game::currentView()->name(), "view_02");
    EXPECT_EQ(log.take(), Lines{});
}

TEST_F(GameTest, ResetGameForgetsViewsCurrentViewCursorAndHint) {
    registerScenario();
    Game::playView("view_01");
    auto cursor = std::make_shared<clips::Cursor>();
    auto hint = std::make_shared<clips::Hint>();
    Game::setCursor(cursor);
    Game::setHint(hint);

    EXPECT_TRUE(Game::resetGame());
    EXPECT_FALSE(Game::isView("view_01"));
    EXPECT_EQ(Game::currentView(), nullptr);
    EXPECT_EQ(Game::cursor(), nullptr);
    EXPECT_EQ(Game::hint(), nullptr);
    // Resetting clears the state of play but not the clip: the same instance serves the next game.
    EXPECT_EQ(Game::instance(), tree.game);

    Game::playBackView();
    EXPECT_EQ(log.take(), (Lines{"[X] : [Game] : {playBackView} : CurrentView is undefined."}));

    // The next game starts over: its first view hides every view clip again.
    tree.setArrows(true, true, true);
    // Registers again without a record, so the back transit from the earlier registration must be
    // gone and no arrow may show.
    ASSERT_TRUE(Game::registerView("view_02"));
    Game::playView("view_02");
    EXPECT_EQ(tree.visibleViews(), Lines{"view_02"});
    EXPECT_EQ(tree.visibleArrows(), "");
}

TEST_F(GameTest, TheLastGameClipConstructedIsTheInstance) {
    EXPECT_EQ(Game::instance(), tree.game);
    // Built while the fixture's tree is still alive, so the instance moves to the newer clip
    // without the older one being destroyed first.
    GameTree next{{"view_01"}};
    EXPECT_EQ(Game::instance(), next.game);
    // Registration consults the new game's views.
    EXPECT_TRUE(Game::registerView("view_01"));
    // Both trees have a view_01, so the pointer comparison tells which game was consulted.
    EXPECT_EQ(Game::getViewStore("view_01"), next.view("view_01"));
}

TEST_F(GameTest, EnableViewButtonsWithoutACurrentViewKeepsTheArrows) {
    tree.setArrows(true, false, true);
    // Without a current view there are no transits to judge by, so the mixed arrow state must
    // survive. disableViewButtons needs no view and hides all three.
    Game::enableViewButtons();
    EXPECT_EQ(log.take(),
              (Lines{"[X] : [Game] : {enableViewButtons} : CurrentView is undefined."}));
    EXPECT_EQ(tree.visibleArrows(), "back right");
    Game::disableViewButtons();
    EXPECT_EQ(tree.visibleArrows(), "");
}

// The game clip, once made, stays the game's instance for the rest of its session: a new
// session starts without one, and what needs the clip is refused there.
TEST(GameWithoutClip, OperationsThatNeedTheGameClipAreRefused) {
    // Made before the fresh session, so it also serves to show that a clip from another session is
    // neither found nor altered.
    GameTree earlier{{"view_01"}};
    ASSERT_EQ(Game::instance(), earlier.game);
    support::FreshSession session;
    LogCapture log;
    Game::disableViewButtons();
    Game::enableViewButtons();
    EXPECT_FALSE(Game::registerView("view_01"));
    // playView checks the registry before it needs the clip, so the missing registration is what
    // gets reported.
    Game::playView("view_01");
    EXPECT_EQ(log.take(),
              (Lines{"[X] : [Game] : {disableViewButtons} : Instance of Game wasn't created.",
                     "[X] : [Game] : {enableViewButtons} : Instance of Game wasn't created.",
                     "[X] : [Game] : {registerView} : Instance of Game wasn't created.",
                     "[X] : [Game] : {playView} : View 'view_01' isn't registered."}));
    EXPECT_FALSE(Game::instance());
    // The earlier clip's arrows are still as they were built, so disableViewButtons didn't reach
    // it.
    EXPECT_EQ(earlier.visibleArrows(), "back left right");
}

TEST_F(GameTest, GameApiForwardsToGame) {
    using mayday::GameAPI;
    EXPECT_TRUE(GameAPI::registerView("view_01", Transits{.left = "view_02"}));
    EXPECT_TRUE(GameAPI::registerView("view_02", Transits{.right = "view_01"}));
    // One registered and one unregistered name, so a forwarder that returned a constant would fail
    // on one of them.
    for (auto name : {"view_01", "view_03"}) EXPECT_EQ(GameAPI::isView(name), Game::isView(name));
    EXPECT_EQ(GameAPI::getView("view_01"), Game::getView("view_01"));
    EXPECT_EQ(GameAPI::getViewStore("view_02"), tree.view("view_02"));
    log.take();

    GameAPI::playView("view_01");
    GameAPI::playLeftView();
    EXPECT_EQ(Game::currentView()->name(), "view_02");
    // view_02 leads right to view_01, which has no back transit, so the playBackView that follows
    // is refused with the one line expected.
    GameAPI::playRightView();
    GameAPI::playBackView();
    EXPECT_EQ(log.take(), (Lines{"[X] : [Game] : {playBackView} : CurrentView has no back view."}));
    GameAPI::disableViewButtons();
    EXPECT_EQ(tree.visibleArrows(), "");
    GameAPI::updateTransits("view_01", Transits{.back = "view_02"});
    // Updating the current view re-evaluates its arrows even after they were all disabled: back is
    // new, and left comes from registration.
    EXPECT_EQ(tree.visibleArrows(), "back left");
    EXPECT_TRUE(GameAPI::unregisterView("view_02"));
    EXPECT_TRUE(GameAPI::resetViewsRegistry());
    EXPECT_FALSE(GameAPI::isView("view_01"));
    EXPECT_TRUE(GameAPI::resetGame());
    EXPECT_EQ(Game::currentView(), nullptr);
}

}  // namespace
