/*
 * Checks the two clips that travel with the pointer: the cursor and the hint label. Each registers
 * itself with Game in its first frame and, while shown, copies the pointer's position once per
 * stage tick through an ENTER_FRAME subscription. The tests therefore move the pointer first and
 * call tick before they read a position. Both clips must stay out of the way of clicks, end their
 * subscription when hidden, and take a repeated show without subscribing twice.
 */
#include <gtest/gtest.h>

#include "Runtime.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "game/Cursor.h"
#include "game/Game.h"
#include "game/Hint.h"
#include "services/SimulatedServices.h"
#include "src/game/GameTree.h"

namespace {

using game::Game;

// One frame per shape, each with its label. Since the frames follow one another, a clip that
// failed to stop would drift into the next shape.
std::shared_ptr<rt::Timeline> cursorTimeline() {
    auto t = std::make_shared<rt::Timeline>();
    t->totalFrames = 5;
    t->labels = {{1, "_forth"}, {2, "_left"}, {3, "_right"}, {4, "_back"}, {5, "_zoom"}};
    return t;
}

// A runtime whose stage carries the cursor and the hint, as the game screen places them.
struct PointerClipsTest : ::testing::Test {
    // Declared before the stage reference, which is taken from it.
    std::shared_ptr<rt::Runtime> runtime = rt::Runtime::create(rt::SimulatedServices::make);
    rt::Stage& stage = runtime->stage();
    std::vector<std::string> trace;

    PointerClipsTest() {
        // The observer is in place before a test adds its clips, so it also catches what their
        // first frames do, such as hiding the system pointer.
        runtime->trace().setObserver([this](const std::string& line) { trace.push_back(line); });
    }

    std::shared_ptr<clips::Cursor> placeCursor() {
        auto cursor = std::make_shared<clips::Cursor>();
        cursor->setName("cursor");
        cursor->setTimeline(cursorTimeline());
        // The art starts at the clip's origin, so a cursor that follows the pointer always has its
        // own pixels right under it. The click test below depends on this.
        cursor->addChild(std::make_shared<rt::Shape>(
            std::make_shared<rt::RectArt>(rt::Rect{0, 0, 32, 32}, 0xff000000)));
        stage.addChild(cursor);
        // Run once the cursor is on the stage: this first frame registers it, hides the system
        // pointer and starts the following.
        cursor->runEntryScripts();
        return cursor;
    }

    std::shared_ptr<clips::Hint> placeHint() {
        auto hint = std::make_shared<clips::Hint>();
        hint->setName("hint");
        hint->setTimeline(std::make_shared<rt::Timeline>());
        auto field = std::make_shared<rt::TextField>();
        // The hint finds its text field by this name; without such a child it has nowhere to keep
        // a text.
        field->setName("hintText");
        hint->addChild(field);
        stage.addChild(hint);
        hint->runEntryScripts();
        return hint;
    }
};

TEST_F(PointerClipsTest, CursorFirstFrameRegistersHidesTheSystemPointerAndFollows) {
    auto cursor = placeCursor();
    EXPECT_EQ(Game::cursor(), cursor);
    EXPECT_FALSE(cursor->isPlaying());
    EXPECT_FALSE(cursor->mouseEnabled());
    EXPECT_FALSE(cursor->mouseChildren());
    EXPECT_TRUE(cursor->visible());
    EXPECT_FALSE(runtime->mouse().visible());
    // The whole trace is compared, so the system pointer must be hidden exactly once.
    EXPECT_EQ(trace, std::vector<std::string>{"mouse.hide"});
    EXPECT_EQ(cursor->currentFrameLabel(), "_forth");

    runtime->pointer().moveTo(120, 45);
    EXPECT_EQ(cursor->x(), 0);  // trails the pointer by one tick
    // The tick sends ENTER_FRAME, and only then does the cursor take over the position.
    stage.tick();
    EXPECT_EQ(cursor->x(), 120);
    EXPECT_EQ(cursor->y(), 45);
}

TEST_F(PointerClipsTest, CursorShowTwiceSubscribesOnceAndHideEndsIt) {
    auto cursor = placeCursor();
    // The first frame has already shown the cursor, so this is the second show.
    cursor->show();
    EXPECT_TRUE(cursor->following());
    cursor->hide();
    // One removal ends it: the second show did not add a second subscription.
    EXPECT_FALSE(cursor->following());
    EXPECT_FALSE(cursor->hasEventListener(rt::Event::ENTER_FRAME));
    EXPECT_FALSE(cursor->visible());
    EXPECT_TRUE(runtime->mouse().visible());
    EXPECT_EQ(trace.back(), "mouse.show");

    // The pointer moves on after the hide, and the cursor must stay at 0 where it was.
    runtime->pointer().moveTo(300, 200);
    stage.tick();
    EXPECT_EQ(cursor->x(), 0);
}

TEST_F(PointerClipsTest, CursorShapesJumpToTheirLabelsAndStop) {
    auto cursor = placeCursor();
    struct Case {
        // Pointers to the methods let one loop run through all five shapes.
        void (clips::Cursor::*show)();
        const char* label;
    } cases[] = {{&clips::Cursor::showZoom, "_zoom"},
                 {&clips::Cursor::showLeft, "_left"},
                 {&clips::Cursor::showRight, "_right"},
                 {&clips::Cursor::showBack, "_back"},
                 {&clips::Cursor::showForth, "_forth"}};
    for (auto& c : cases) {
        ((*cursor).*c.show)();
        EXPECT_EQ(cursor->currentFrameLabel(), c.label);
        EXPECT_FALSE(cursor->isPlaying());
        // A clip still playing would move to the next frame on this tick, so the label is checked
        // once more.
        stage.tick();
        EXPECT_EQ(cursor->currentFrameLabel(), c.label);
    }
    // Every frame's script stops the clip, however it was reached.
    cursor->gotoAndPlay(3);
    EXPECT_FALSE(cursor->isPlaying());
}

TEST_F(PointerClipsTest, CursorOffTheStageStopsFollowing) {
    auto cursor = placeCursor();
    runtime->pointer().moveTo(50, 60);
    stage.tick();
    stage.removeChild(*cursor);
    runtime->pointer().moveTo(200, 210);
    stage.tick();
    // Off the stage the clip gets no tick of its own, so the event is sent by hand. The handler
    // must then leave the position at (50, 60), taken on the last tick before the removal.
    rt::Event tick(rt::Event::ENTER_FRAME);
    cursor->dispatchEvent(tick);  // a subscription that outlived the stage
    EXPECT_EQ(cursor->x(), 50);
    EXPECT_EQ(cursor->y(), 60);
}

TEST_F(PointerClipsTest, AClickAtTheCursorReachesWhatLiesBeneath) {
    auto below = GameTree::box("below", {0, 0, 640, 480});
    stage.addChild(below);
    std::vector<std::string> clicks;
    // Notes the name of the event's target and not just that a click arrived, so a click on
    // something else would show.
    below->addEventListener(rt::Event::CLICK, [&](rt::Event& e) {
        clicks.push_back(std::dynamic_pointer_cast<rt::DisplayObject>(e.target())->name());
    });
    auto cursor = placeCursor();
    auto hint = placeHint();
    hint->setText("Hose");
    hint->showHint();

    auto& pointer = runtime->pointer();
    pointer.moveTo(10, 10);
    // Without this tick both clips would still be at their old place and the test would prove
    // little about lying in the way.
    stage.tick();  // cursor and hint now lie right under the pointer
    pointer.moveTo(12, 12);
    pointer.press();
    pointer.release();
    EXPECT_EQ(pointer.targetAt({12, 12}), below);
    EXPECT_EQ(clicks, std::vector<std::string>{"below"});
}

TEST_F(PointerClipsTest, HintFirstFrameRegistersInvisibleAndTransparent) {
    auto hint = placeHint();
    EXPECT_EQ(Game::hint(), hint);
    EXPECT_FALSE(hint->visible());
    EXPECT_FALSE(hint->mouseEnabled());
    EXPECT_FALSE(hint->mouseChildren());
    // Registered but not yet shown, the hint has no reason to follow the pointer.
    EXPECT_FALSE(hint->following());

    hint->setText("Ring pump");
    EXPECT_EQ(hint->text(), "Ring pump");
    EXPECT_EQ(hint->child<rt::TextField>("hintText")->text(), "Ring pump");
}

TEST_F(PointerClipsTest, HintFollowsOnlyWhileShownAndKeepsItsText) {
    auto hint = placeHint();
    hint->setText("Hose");
    hint->showHint();
    // A second show in a row; the single hide below must still end the following completely.
    hint->showHint();
    EXPECT_TRUE(hint->visible());
    runtime->pointer().moveTo(30, 40);
    stage.tick();
    EXPECT_EQ(hint->x(), 30);
    EXPECT_EQ(hint->y(), 40);

    hint->hideHint();
    EXPECT_FALSE(hint->visible());
    EXPECT_FALSE(hint->hasEventListener(rt::Event::ENTER_FRAME));
    // Hiding leaves the text in place, so the label can be shown again without setting it anew.
    EXPECT_EQ(hint->text(), "Hose");
    runtime->pointer().moveTo(90, 90);
    stage.tick();
    EXPECT_EQ(hint->x(), 30);
}

// A label kept off other things moves to the nearer side of the one it would cover that keeps
// it on the stage, else above it; only what shows of a thing counts, and only while it shows.
TEST_F(PointerClipsTest, HintKeptOffOthersGoesBesideOrAboveWhatItWouldCover) {
    // The expected places keep a gap of 2. In the first case the label covers x 200 to 300 and the
    // thing 250 to 300: going left ends at 250 - 2 - 100 = 148, a move of 52, while going right
    // ends at 302, a move of 102, so left wins. With the pointer at 20 the left place would be 60
    // - 2 - 100 = -42, off the stage, so it goes right to 112. Where neither side has room, it
    // rises to 280 - 2 = 278.
    struct Case {
        const char* what;
        rt::Point pointer;
        rt::Rect other;
        bool shown;
        rt::Point at;
    };
    // The label is 100 x 30 above and right of the pointer.
    const Case cases[] = {
        {"nearer side is the left", {200, 300}, {250, 280, 50, 50}, true, {148, 300}},
        {"nearer side is the right", {240, 300}, {220, 280, 50, 50}, true, {272, 300}},
        {"no room on the left", {20, 300}, {60, 280, 50, 50}, true, {112, 300}},
        {"no room on either side", {200, 300}, {0, 280, 640, 50}, true, {200, 278}},
        {"hidden: no move", {200, 300}, {250, 280, 50, 50}, false, {200, 300}},
        {"not in the way", {200, 300}, {400, 280, 50, 50}, true, {200, 300}},
    };
    auto hint = std::make_shared<clips::Hint>();
    hint->setTimeline(std::make_shared<rt::Timeline>());
    // The art reaches from y -30 to 0, so the label stands above the point the clip is placed at.
    hint->addChild(std::make_shared<rt::Shape>(
        std::make_shared<rt::RectArt>(rt::Rect{0, -30, 100, 30}, 0xff000000)));
    stage.addChild(hint);
    hint->runEntryScripts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto other = std::make_shared<rt::Container>();
        other->addChild(std::make_shared<rt::Shape>(std::make_shared<rt::RectArt>(
            rt::Rect{c.other.x, c.other.y, c.other.width, c.other.height}, 0xff000000)));
        // A wide invisible part, as an arrow's hit area is, does not count.
        auto wide = std::make_shared<rt::Shape>(std::make_shared<rt::RectArt>(
            rt::Rect{c.other.x - 60, c.other.y, c.other.width + 120, c.other.height}, 0xff000000));
        // If this part counted, the thing in the first case would begin at 190 and push the label
        // to 88, not 148.
        wide->setVisible(false);
        other->addChild(wide);
        other->setVisible(c.shown);
        // Put at the bottom, so that the hint stays on top of it.
        stage.addChildAt(other, 0);
        hint->keepOff({other});
        hint->showHint();
        runtime->pointer().moveTo(c.pointer.x, c.pointer.y);
        // The place is worked out on the tick, from the pointer's position and what shows at that
        // moment.
        stage.tick();
        EXPECT_EQ(hint->x(), c.at.x);
        EXPECT_EQ(hint->y(), c.at.y);
        // Taken away again so that the next case has only its own thing on the stage.
        stage.removeChild(*other);
    }
}

TEST_F(PointerClipsTest, HintWithoutItsTextFieldHasEmptyText) {
    auto hint = std::make_shared<clips::Hint>();
    hint->setTimeline(std::make_shared<rt::Timeline>());
    stage.addChild(hint);
    hint->runEntryScripts();
    // With no field to write to, setting the text must pass quietly, and reading it gives an empty
    // string.
    hint->setText("ignored");
    EXPECT_EQ(hint->text(), "");
}

}  // namespace
