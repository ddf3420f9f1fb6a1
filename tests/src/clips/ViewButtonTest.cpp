/*
 * Plays the view arrows on a real stage with a simulated pointer and checks where they lead and
 * which shape the cursor takes. A button's first frame turns its "hit" child into the pointer
 * area; from then on hovering sets the cursor's shape and a click plays the view that the current
 * view's transits name for that direction. Playing a view also decides which arrows show. The
 * fixture therefore needs its order: stage and entry scripts first, then the cursor, then the
 * views. The last test checks the hit area alone, without the game.
 */
#include <gtest/gtest.h>

#include "Runtime.h"
#include "clips/BackViewButton.h"
#include "clips/HitAreaClip.h"
#include "clips/LeftViewButton.h"
#include "clips/RightViewButton.h"
#include "game/Cursor.h"
#include "game/Game.h"
#include "services/SimulatedServices.h"
#include "src/game/GameTree.h"
#include "src/game/LogCapture.h"

namespace {

using game::Game;
using game::Transits;

// An arrow as its art makes it: a drawn arrow and the `hit` clip that is its pointer area.
template <class Button>
std::shared_ptr<rt::Clip> arrow(const std::string& name, rt::Rect rect) {
    auto button = std::make_shared<Button>();
    button->setName(name);
    button->setTimeline(std::make_shared<rt::Timeline>());
    // The drawing is 5 pixels smaller than the hit area on each side: for kLeft it is 30 by 30
    // inside the 40 by 40 box. The two differ, so a test can tell which of them the pointer goes
    // by.
    button->addChild(std::make_shared<rt::Shape>(std::make_shared<rt::RectArt>(
        rt::Rect{rect.x + 5, rect.y + 5, rect.width - 10, rect.height - 10}, 0xffffffff)));
    button->addChild(GameTree::box("hit", rect));
    return button;
}

// The arrows lie apart from each other and from the point (320, 100), which the tests use as a
// spot over the bare view.
const rt::Rect kBack{300, 420, 40, 40}, kLeft{0, 220, 40, 40}, kRight{600, 220, 40, 40};

// For kBack this gives (320, 440).
rt::Point centre(rt::Rect r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The game screen on a runtime's stage: four views under the arrows, the cursor on top.
struct ArrowsTest : ::testing::Test {
    LogCapture log;
    std::shared_ptr<rt::Runtime> runtime = rt::Runtime::create(rt::SimulatedServices::make);
    // These references are taken from the runtime, so it must be declared above them: members are
    // initialised in the order of their declaration.
    rt::Stage& stage = runtime->stage();
    rt::Pointer& pointer = runtime->pointer();
    GameTree tree{{"view_01", "view_02", "view_03", "view_04"},
                  {arrow<clips::BackViewButton>("backVBtn", kBack),
                   arrow<clips::LeftViewButton>("leftVBtn", kLeft),
                   arrow<clips::RightViewButton>("rightVBtn", kRight)}};
    std::shared_ptr<clips::Cursor> cursor = std::make_shared<clips::Cursor>();

    ArrowsTest() {
        stage.addChild(tree.game);
        // The clips are given their first frame by hand here; until it has run, the buttons have
        // no hit area.
        for (auto name : {"backVBtn", "leftVBtn", "rightVBtn"})
            std::static_pointer_cast<rt::Clip>(tree.arrow(name))->runEntryScripts();
        auto t = std::make_shared<rt::Timeline>();
        t->totalFrames = 5;
        t->labels = {{1, "_forth"}, {2, "_left"}, {3, "_right"}, {4, "_back"}, {5, "_zoom"}};
        cursor->setTimeline(t);
        // Added after the game, so it lies on top of the arrows and must let the pointer through
        // to them.
        stage.addChild(cursor);
        cursor->runEntryScripts();

        // An arrow shows only where the view names a target for it, so view_01 has left and right
        // but no back. The names in braces have to follow the order in which the struct declares
        // them.
        Game::registerView("view_01", Transits{.left = "view_02", .right = "view_04"});
        Game::registerView("view_02", Transits{.back = "view_03", .right = "view_01"});
        Game::registerView("view_03", Transits{.back = "view_02"});
        Game::registerView("view_04", Transits{.left = "view_01"});
        Game::playView("view_01");
        // Throws away what the set-up logged, so that a test sees only its own lines.
        log.take();
    }

    void moveTo(rt::Rect r) {
        auto p = centre(r);
        pointer.moveTo(p.x, p.y);
    }
    void clickOn(rt::Rect r) {
        moveTo(r);
        pointer.press();
        pointer.release();
    }
};

TEST_F(ArrowsTest, FirstFrameMakesTheHitChildTheButtonsPointerArea) {
    for (auto name : {"backVBtn", "leftVBtn", "rightVBtn"}) {
        SCOPED_TRACE(name);
        auto button = std::static_pointer_cast<rt::Clip>(tree.arrow(name));
        EXPECT_EQ(button->hitArea(), button->getChildByName("hit"));
        // The hit clip itself is hidden, yet its box still decides where the button is hit.
        EXPECT_FALSE(button->getChildByName("hit")->visible());
        EXPECT_TRUE(button->buttonMode());
        EXPECT_TRUE(button->useHandCursor());
    }
    // The target is the button and not the clip inside it, so listeners on the button get the
    // event.
    EXPECT_EQ(pointer.targetAt(centre(kLeft)), tree.arrow("leftVBtn"));
    moveTo(kLeft);
    EXPECT_TRUE(pointer.handCursor());
}

TEST_F(ArrowsTest, EachArrowShowsItsShapeAndMovesItsWay) {
    struct Case {
        std::string from;
        rt::Rect arrow;
        std::string shape, to, arrowsAfter;
    } cases[] = {
        {"view_01", kLeft, "_left", "view_02", "back right"},
        {"view_02", kBack, "_back", "view_03", "back"},
        {"view_02", kRight, "_right", "view_01", "left right"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        // Each case sets its own starting view, so the cases don't depend on each other's order.
        Game::playView(c.from);
        pointer.moveTo(320, 100);  // over the view
        EXPECT_EQ(cursor->currentFrameLabel(), "_forth");
        moveTo(c.arrow);
        EXPECT_EQ(cursor->currentFrameLabel(), c.shape);
        pointer.press();
        pointer.release();
        EXPECT_EQ(Game::currentView()->name(), c.to);
        EXPECT_EQ(tree.visibleViews(), std::vector<std::string>{c.to});
        EXPECT_EQ(tree.visibleArrows(), c.arrowsAfter);
        // After the click the arrow may be gone, as the left one is in view_02. Moving away must
        // still bring back the plain shape.
        pointer.moveTo(320, 100);
        EXPECT_EQ(cursor->currentFrameLabel(), "_forth");
    }
    // An empty log means that no step was refused or warned about.
    EXPECT_EQ(log.take(), std::vector<std::string>{});
}

TEST_F(ArrowsTest, LeftArrowOfTheFirstViewLeadsToTheSecond) {
    EXPECT_EQ(tree.visibleArrows(), "left right");
    clickOn(kLeft);
    EXPECT_EQ(tree.visibleViews(), std::vector<std::string>{"view_02"});
    EXPECT_FALSE(tree.arrow("leftVBtn")->visible());
    EXPECT_TRUE(tree.arrow("rightVBtn")->visible());
    // A hidden arrow takes no clicks: the click goes to the view beneath.
    clickOn(kLeft);
    EXPECT_EQ(Game::currentView()->name(), "view_02");
}

TEST_F(ArrowsTest, FromAHotspotStraightOntoTheBackArrowEndsWithTheBackShape) {
    Game::playView("view_02");
    // A hotspot that touches the back arrow, reacting as a view hotspot does.
    auto hotspot = GameTree::box("door", {300, 380, 40, 40});
    tree.view("view_02")->addChild(hotspot);
    hotspot->addEventListener(rt::Event::MOUSE_OVER,
                              [](rt::Event&) { Game::cursor()->showZoom(); });
    hotspot->addEventListener(rt::Event::MOUSE_OUT,
                              [](rt::Event&) { Game::cursor()->showForth(); });

    pointer.moveTo(320, 400);
    EXPECT_EQ(cursor->currentFrameLabel(), "_zoom");
    pointer.moveTo(320, 425);
    EXPECT_EQ(pointer.hovered(), tree.arrow("backVBtn"));
    EXPECT_EQ(cursor->currentFrameLabel(), "_back");
}

TEST_F(ArrowsTest, ArrowsWithoutACursorStillMove) {
    // The reset makes the game forget the cursor and the views, so the views are registered again
    // and the cursor is not. The arrows' over, click and out handling must all cope with having
    // none.
    Game::resetGame();
    Game::registerView("view_01", Transits{.left = "view_02"});
    Game::registerView("view_02");
    Game::playView("view_01");
    clickOn(kLeft);
    pointer.moveTo(320, 100);
    EXPECT_EQ(Game::currentView()->name(), "view_02");
}

TEST(Scene01, FirstFrameMakesTheHitChildItsPointerArea) {
    auto stage = std::make_shared<rt::Stage>();
    auto clip = std::make_shared<clips::HitAreaClip>();
    clip->setTimeline(std::make_shared<rt::Timeline>());
    clip->addChild(std::make_shared<rt::Shape>(
        std::make_shared<rt::RectArt>(rt::Rect{0, 0, 100, 100}, 0xff000000)));
    clip->addChild(GameTree::box("hit", {50, 50, 10, 10}));
    stage->addChild(clip);
    clip->runEntryScripts();
    // A pointer made for a bare stage, with no runtime behind it.
    rt::Pointer pointer(stage);
    EXPECT_EQ(clip->hitArea(), clip->getChildByName("hit"));
    EXPECT_EQ(pointer.targetAt({55, 55}), clip);
    // The point (10, 10) lies on the black art but outside the hit box from 50 to 60, so it falls
    // through to the stage: the hit area replaces the art and doesn't add to it.
    EXPECT_EQ(pointer.targetAt({10, 10}), stage);
}

}  // namespace
