/*
 * Points at small display trees and checks what lies under the pointer, which mouse events follow
 * and when the hand cursor shows, then checks a tree's paths, bounds and ownership. box() wraps
 * one piece of art in a named clip; the fixture holds the stage, a pointer on it and a log. Tests
 * add boxes to the stage, pass them to listen() where events matter, move and press the pointer,
 * and compare the log or ask targetAt() directly. Boxes added later lie on top.
 */
#include <gtest/gtest.h>

#include <functional>

#include "display/Clip.h"
#include "display/Pointer.h"
#include "display/Shape.h"
#include "display/Stage.h"

namespace {

// A ring: a square with a transparent hole, so its bounding box holds points it does not draw.
class RingArt : public rt::ArtSource {
  public:
    rt::Rect bounds() const override { return {0, 0, 100, 100}; }
    // The hole spans 25 to 75 both ways, as a Rect is x, y, width and height: (10, 10) hits and
    // (50, 50) misses.
    bool hit(rt::Point p) const override {
        return bounds().contains(p) && !rt::Rect{25, 25, 50, 50}.contains(p);
    }
    std::shared_ptr<const rt::Raster> raster(double) const override { return nullptr; }
};

// The clip, not the shape inside it, is what targetAt() returns and what events name in these
// tests.
std::shared_ptr<rt::Container> box(const std::string& name, std::shared_ptr<rt::ArtSource> art) {
    auto c = std::make_shared<rt::Clip>();
    c->setName(name);
    c->addChild(std::make_shared<rt::Shape>(std::move(art)));
    return c;
}

struct PointerFixture : ::testing::Test {
    // Declared before pointer, which is built from it: members are initialized in this order.
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    rt::Pointer pointer{stage};
    std::vector<std::string> log;

    void listen(const std::shared_ptr<rt::DisplayObject>& o) {
        // The closure lives in `o`'s own listener list: it may only know `o` by address.
        const rt::DisplayObject* self = o.get();
        for (auto type : {rt::Event::MOUSE_OVER, rt::Event::MOUSE_OUT, rt::Event::CLICK}) {
            o->addEventListener(type, [this, self, type](rt::Event& e) {
                // Logs only events aimed at o itself, so one aimed at a nested box adds no second
                // line under its parent's name.
                if (e.target().get() == self) log.push_back(std::string(type) + " " + self->name());
            });
        }
    }
    // press() and release() take no position and act where the last move left the pointer, so the
    // move has to come first.
    void clickAt(double x, double y) {
        pointer.moveTo(x, y);
        pointer.press();
        pointer.release();
    }
};

TEST_F(PointerFixture, TransparentPixelInsideBoundsReachesWhatLiesBeneath) {
    auto under = box("under", std::make_shared<rt::RectArt>(rt::Rect{0, 0, 200, 200}, 0xff0000ff));
    auto ring = box("ring", std::make_shared<RingArt>());
    stage->addChild(under);
    stage->addChild(ring);
    listen(under);
    listen(ring);
    clickAt(10, 10);
    clickAt(50, 50);  // the hole
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOver ring", "click ring", "mouseOut ring",
                                             "mouseOver under", "click under"}));
}

TEST_F(PointerFixture, TransparencyFlagsHitAreasAndMasks) {
    auto button = box("button", std::make_shared<rt::RectArt>(rt::Rect{0, 0, 50, 50}, 0xff00ff00));
    auto inner = box("inner", std::make_shared<rt::RectArt>(rt::Rect{0, 0, 20, 20}, 0xff00ff00));
    button->addChild(inner);
    stage->addChild(button);
    listen(button);
    listen(inner);

    pointer.moveTo(10, 10);
    EXPECT_EQ(pointer.targetAt({10, 10}), inner);
    // Stays off for the rest of the test, which is why later checks at (10, 10) expect button
    // although inner is drawn there.
    button->setMouseChildren(false);
    EXPECT_EQ(pointer.targetAt({10, 10}), button);

    // A hit area replaces the drawn shape, even while invisible.
    auto hit = box("hit", std::make_shared<rt::RectArt>(rt::Rect{100, 100, 10, 10}, 0xff000000));
    hit->setVisible(false);
    button->addChild(hit);
    button->setHitArea(hit);
    // button is drawn at (10, 10), but its hit area covers only 100 to 110, so the point falls
    // through to the stage.
    EXPECT_EQ(pointer.targetAt({10, 10}), stage);
    EXPECT_EQ(pointer.targetAt({105, 105}), button);
    button->setHitArea(nullptr);

    // An overlay that takes no pointer events lets them through.
    auto cursor =
        box("cursor", std::make_shared<rt::RectArt>(rt::Rect{0, 0, 640, 480}, 0xff000000));
    stage->addChild(cursor);
    EXPECT_EQ(pointer.targetAt({10, 10}), cursor);
    cursor->setMouseEnabled(false);
    cursor->setMouseChildren(false);
    EXPECT_EQ(pointer.targetAt({10, 10}), button);

    // A mask limits what is hit to its shape.
    auto mask = std::make_shared<rt::Shape>(
        std::make_shared<rt::RectArt>(rt::Rect{0, 0, 5, 5}, 0xff000000));
    // Lies on top of button at (3, 3), yet button is found there: while it serves as a mask it is
    // not found itself.
    stage->addChild(mask);
    button->setMask(mask);
    EXPECT_EQ(pointer.targetAt({3, 3}), button);
    EXPECT_EQ(pointer.targetAt({10, 10}), stage);
}

TEST_F(PointerFixture, PressAndReleaseOnDifferentObjectsIsNoClick) {
    auto a = box("a", std::make_shared<rt::RectArt>(rt::Rect{0, 0, 50, 50}, 0xff00ff00));
    auto b = box("b", std::make_shared<rt::RectArt>(rt::Rect{100, 0, 50, 50}, 0xff00ff00));
    stage->addChild(a);
    stage->addChild(b);
    listen(a);
    listen(b);
    pointer.moveTo(10, 10);
    pointer.press();
    pointer.moveTo(110, 10);
    pointer.release();
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOver a", "mouseOut a", "mouseOver b"}));
}

// What changes under a pointer at rest reaches it on its next look, as out and then over;
// a look with nothing changed, or with the pointer gone from the window, sends nothing.
TEST_F(PointerFixture, ARestingPointerSeesWhatChangedUnderIt) {
    struct Case {
        const char* what;
        std::function<void(rt::Container& a, rt::Container& b)> change;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"the top one hidden",
         [](rt::Container& a, rt::Container&) { a.setVisible(false); },
         {"mouseOut a", "mouseOver under"}},
        {"the top one removed",
         [this](rt::Container& a, rt::Container&) { stage->removeChild(a); },
         {"mouseOut a", "mouseOver under"}},
        {"another moved over it",
         [](rt::Container&, rt::Container& b) { b.setX(0); },
         {"mouseOut a", "mouseOver b"}},
        {"the top one moved away",
         [](rt::Container& a, rt::Container&) { a.setX(300); },
         {"mouseOut a", "mouseOver under"}},
        {"a change elsewhere", [](rt::Container&, rt::Container& b) { b.setY(200); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stage->removeChildren();
        auto under =
            box("under", std::make_shared<rt::RectArt>(rt::Rect{0, 0, 640, 480}, 0xff0000ff));
        auto a = box("a", std::make_shared<rt::RectArt>(rt::Rect{0, 0, 50, 50}, 0xff00ff00));
        auto b = box("b", std::make_shared<rt::RectArt>(rt::Rect{0, 0, 50, 50}, 0xff00ff00));
        // Away from the pointer at (10, 10); the case that moves b over a sets it back to 0.
        b->setX(100);
        for (const auto& o : {under, a, b}) {
            stage->addChild(o);
            listen(o);
        }
        pointer.moveTo(10, 10);
        log.clear();
        c.change(*a, *b);
        EXPECT_EQ(log, std::vector<std::string>{}) << "nothing before the pointer looks";
        pointer.refresh();
        EXPECT_EQ(log, c.events);
        pointer.refresh();
        // The log is not cleared between the looks, so an equal list means the second look added
        // nothing.
        EXPECT_EQ(log, c.events) << "a second look finds nothing new";
    }

    // Gone from the window, it is over nothing and looks at nothing.
    stage->removeChildren();
    auto a = box("a", std::make_shared<rt::RectArt>(rt::Rect{0, 0, 50, 50}, 0xff00ff00));
    stage->addChild(a);
    listen(a);
    pointer.moveTo(10, 10);
    pointer.leave();
    // Whatever leaving sent is dropped; from here the hiding, showing and refresh() must add
    // nothing.
    log.clear();
    a->setVisible(false);
    a->setVisible(true);
    pointer.refresh();
    EXPECT_EQ(log, std::vector<std::string>{});
}

TEST_F(PointerFixture, HandShowsOverButtons) {
    auto a = box("a", std::make_shared<rt::RectArt>(rt::Rect{0, 0, 50, 50}, 0xff00ff00));
    stage->addChild(a);
    pointer.moveTo(10, 10);
    EXPECT_FALSE(pointer.handCursor());
    a->setButtonMode(true);
    // Holds with no move or refresh() in between: the answer follows the button mode at the time
    // of asking.
    EXPECT_TRUE(pointer.handCursor());
}

TEST(DisplayTree, PathsBoundsAndOwnership) {
    auto stage = std::make_shared<rt::Stage>();
    auto root = std::make_shared<rt::Container>();
    auto menu = std::make_shared<rt::Container>();
    menu->setName("menu");
    auto btn = box("playBtn", std::make_shared<rt::RectArt>(rt::Rect{0, 0, 40, 20}, 0xff000000));
    stage->addChild(root);
    root->addChild(menu);
    menu->addChild(btn);
    menu->setPosition(100, 50);
    btn->setScaleX(2);
    // The unnamed root and the stage are left out; a child placed on the stage beside root gets
    // "@stage." instead.
    EXPECT_EQ(btn->path(), "menu.playBtn");
    EXPECT_DOUBLE_EQ(btn->width(), 80);
    // With no target space given, the menu's offset and the scale both count: x 100, y 50 and 40 *
    // 2 = 80 wide.
    EXPECT_EQ(btn->boundsIn(nullptr), (rt::Rect{100, 50, 80, 20}));
    // Setting the width works through the scale: 40 wanted over 40 unscaled gives 1.
    btn->setWidth(40);
    EXPECT_DOUBLE_EQ(btn->scaleX(), 1);

    auto overlay = box("pad", std::make_shared<rt::RectArt>(rt::Rect{0, 0, 1, 1}, 0xff000000));
    stage->addChild(overlay);
    EXPECT_EQ(overlay->path(), "@stage.pad");

    std::weak_ptr<rt::DisplayObject> weakBtn = btn;
    btn.reset();
    // The menu's child list held the last owning reference to btn once the test let go. The shape
    // inside btn must not own its parent, or the two would keep each other alive.
    menu->removeChildren();
    EXPECT_TRUE(weakBtn.expired());
}

}  // namespace
