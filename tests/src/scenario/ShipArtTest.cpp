#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "art/Library.h"
#include "display/Pointer.h"
#include "display/Stage.h"

namespace {

using Names = std::set<std::string>;

// The shipped art library, read once: the views, puzzles and item icons of the ship.
class ShipArtTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. This library gets no call to
    // registerScenarioClasses, so the puzzles are examined here as art and not as working puzzles.
    static void SetUpTestSuite() {
        library = new rt::Library();
        library->load(MAYDAY_SOURCE_DIR "/assets/art");
    }
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
    }
    // The pointer is tied to this test's stage, which the member initializer has already made by
    // the time SetUp runs.
    void SetUp() override { pointer = std::make_unique<rt::Pointer>(stage); }

    // The symbol on the stage at (0, 0), moved to `frame` and stopped there.
    std::shared_ptr<rt::Clip> place(const std::string& symbol, int frame = 1) {
        // An unknown symbol, or one that is not a clip, records a failure and yields null, so
        // callers assert the result before using it.
        auto clip = std::dynamic_pointer_cast<rt::Clip>(library->create(symbol));
        EXPECT_TRUE(clip) << symbol;
        if (!clip) return nullptr;
        stage->addChild(clip);
        clip->gotoAndStop(frame);
        return clip;
    }
    // Unnamed children are skipped, so decorative art can change without breaking the comparison.
    // Being a set, the result ignores order and would not reveal two children with the same name.
    static Names namedChildren(const rt::Container& c) {
        Names out;
        for (auto& k : c.children())
            if (!k->name().empty()) out.insert(k->name());
        return out;
    }
    static bool within(const std::shared_ptr<rt::DisplayObject>& o,
                       const std::shared_ptr<rt::DisplayObject>& top) {
        // Climbs from the hit object through its parents, so a hit on nested art counts for the
        // part that holds it. A null start, meaning the pointer hit nothing, gives false.
        for (auto p = o; p; p = p->parent())
            if (p == top) return true;
        return false;
    }
    // A stage point where a click reaches `target` (it or one of its children is the topmost
    // pointer target), outside every rectangle in `avoid`.
    bool clickable(const std::shared_ptr<rt::DisplayObject>& target,
                   const std::vector<rt::Rect>& avoid = {}) const {
        // Probes a grid over the target's stage bounds, starting 1 unit in and moving 3 units at a
        // time: a target from x 0 to 10 is tried at x 1, 4 and 7. A reachable strip narrower than
        // 3 units can therefore be missed. The first hit ends the search, so a partly covered
        // target still passes.
        auto b = target->boundsIn(nullptr);
        for (double y = b.y + 1; y < b.y + b.height; y += 3) {
            for (double x = b.x + 1; x < b.x + b.width; x += 3) {
                bool blocked = false;
                for (auto& r : avoid)
                    blocked = blocked ||
                              (x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height);
                // A point on the edge of an avoided rectangle counts as blocked. The rectangles
                // stand in for the arrows, which are not on this stage and so could not intercept
                // the click themselves.
                if (!blocked && within(pointer->targetAt({x, y}), target)) return true;
            }
        }
        return false;
    }

    static rt::Library* library;
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::unique_ptr<rt::Pointer> pointer;
};

rt::Library* ShipArtTest::library = nullptr;

// The hit areas of the game screen's arrows, in stage units.
const rt::Rect kLeftArrow{0, 110, 68, 180};
// Mirrors the left arrow: 572 + 68 = 640, the right limit the views are held to.
const rt::Rect kRightArrow{572, 110, 68, 180};
// Centred on x 320, and ends at y 324 + 72 = 396, the lower limit of the views.
const rt::Rect kBackArrow{240, 324, 160, 72};

// One moment of play for one view. Names in hidden and hotspots must also be in children, because
// they are looked up on the placed view.
struct ViewState {
    const char* symbol;
    int frame;
    Names children;                // every named child on that frame
    Names hidden;                  // what the view's script has hidden in this state
    Names hotspots;                // what the player must be able to click in this state
    std::vector<rt::Rect> arrows;  // the arrows shown over the view
};

const std::vector<ViewState> kViewStates = {
    {"View_01",
     1,
     {"itemRingPump", "goto04"},
     {},
     {"itemRingPump", "goto04"},
     {kLeftArrow, kRightArrow}},
    {"View_02", 1, {}, {}, {}, {kRightArrow}},
    {"View_02",
     2,
     {"itemMagneticPatch", "useMagneticPatch", "goto06", "openedDoor"},
     {"openedDoor", "goto06"},
     {"itemMagneticPatch", "useMagneticPatch"},
     {kRightArrow}},
    // the patch used: the door open and the way through it shown
    {"View_02",
     2,
     {"itemMagneticPatch", "useMagneticPatch", "goto06", "openedDoor"},
     {"itemMagneticPatch", "useMagneticPatch"},
     {"goto06"},
     {kRightArrow}},
    {"View_03",
     1,
     {"itemHose", "itemSafeCode", "useLever", "activatedGenerator"},
     {"activatedGenerator"},
     {"itemHose", "itemSafeCode", "useLever"},
     {kLeftArrow}},
    {"View_04",
     1,
     {"itemLever", "goto09", "openedSafe"},
     {"openedSafe"},
     {"itemLever", "goto09"},
     {kLeftArrow, kRightArrow, kBackArrow}},
    {"View_05",
     1,
     {"itemMicrophone", "fixWires", "fixMicrophone", "goto08", "fixedWires", "fixedMicrophone",
      "powerLamp"},
     {"fixedWires", "fixedMicrophone", "powerLamp"},
     {"itemMicrophone", "fixWires", "fixMicrophone", "goto08"},
     {kLeftArrow}},
    // both repairs made and the set powered: the way to the dial stays open
    {"View_05",
     1,
     {"itemMicrophone", "fixWires", "fixMicrophone", "goto08", "fixedWires", "fixedMicrophone",
      "powerLamp"},
     {"fixWires", "fixMicrophone"},
     {"goto08"},
     {kLeftArrow}},
    {"View_06",
     1,
     {"itemWires", "itemInsulatingTape"},
     {},
     {"itemWires", "itemInsulatingTape"},
     {kBackArrow}},
    {"View_07",
     1,
     {"fixPump", "activatePump", "fixedPump", "activatedPump"},
     {"fixedPump", "activatedPump"},
     {"fixPump", "activatePump"},
     {kRightArrow}},
    // the pump fitted: its switch still takes the click
    {"View_07",
     1,
     {"fixPump", "activatePump", "fixedPump", "activatedPump"},
     {"fixPump", "activatedPump"},
     {"activatePump"},
     {kRightArrow}},
    {"View_08", 1, {"puzzle"}, {}, {"puzzle"}, {kBackArrow}},
    {"View_09", 1, {"puzzle"}, {}, {"puzzle"}, {kBackArrow}},
    {"View_09", 2, {"itemRadioFrequency"}, {}, {"itemRadioFrequency"}, {kBackArrow}},
};

TEST_F(ShipArtTest, EveryViewStateHasItsChildrenAndClickableHotspotsClearOfTheArrows) {
    for (const auto& s : kViewStates) {
        SCOPED_TRACE(std::string(s.symbol) + " frame " + std::to_string(s.frame));
        auto view = place(s.symbol, s.frame);
        ASSERT_TRUE(view);
        EXPECT_EQ(namedChildren(*view), s.children);
        // The scene fits above the inventory bar.
        auto b = view->boundsIn(nullptr);
        // The limits are 640 by 396 with half a unit of tolerance. The bounds are taken before
        // this state's parts are hidden.
        EXPECT_GE(b.x, -0.5);
        EXPECT_GE(b.y, -0.5);
        EXPECT_LE(b.x + b.width, 640.5);
        EXPECT_LE(b.y + b.height, 396.5);
        // Must come before the hotspot checks: a part that is hidden in play could otherwise cover
        // a hotspot and make it look unreachable.
        for (auto& name : s.hidden) view->getChildByName(name)->setVisible(false);
        for (auto& name : s.hotspots) {
            auto spot = view->getChildByName(name);
            ASSERT_TRUE(spot) << name;
            EXPECT_TRUE(clickable(spot, s.arrows)) << name << " cannot be clicked";
        }
        // Clears the stage for the next state, which may be the same view again.
        stage->removeChild(*view);
    }
}

// Every hotspot carries its click area, "mcHit": hidden, with its origin at its top-left
// corner (the sparkle reads its x, y, width and height), over all of the hotspot's opaque art
// and clear of the arrows.
TEST_F(ShipArtTest, EveryHotspotHasAnMcHitOverItsWholeArt) {
    for (const auto& s : kViewStates) {
        SCOPED_TRACE(std::string(s.symbol) + " frame " + std::to_string(s.frame));
        auto view = place(s.symbol, s.frame);
        ASSERT_TRUE(view);
        for (auto& name : s.hotspots) {
            if (name == "puzzle") continue;
            SCOPED_TRACE(name);
            auto spot = view->child<rt::Container>(name);
            ASSERT_TRUE(spot);
            EXPECT_EQ(spot->x(), 0);
            EXPECT_EQ(spot->y(), 0);
            auto hit = spot->getChildByName("mcHit");
            ASSERT_TRUE(hit) << "no mcHit";
            EXPECT_FALSE(hit->visible());
            const rt::Rect local = hit->localBounds();
            EXPECT_NEAR(local.x, 0, 0.5);
            EXPECT_NEAR(local.y, 0, 0.5);
            const rt::Rect area = hit->boundsIn(nullptr);
            for (auto& r : s.arrows) EXPECT_TRUE(area.intersected(r).empty());
            const rt::Rect art = spot->boundsIn(nullptr);
            int outside = 0;
            rt::Point first{};
            for (double y = art.y + 0.5; y < art.bottom(); y += 1) {
                for (double x = art.x + 0.5; x < art.right(); x += 1) {
                    if (!spot->hitTestPoint(x, y, true) || hit->hitTestPoint(x, y, true)) continue;
                    if (outside++ == 0) first = {x, y};
                }
            }
            EXPECT_EQ(outside, 0) << "art outside mcHit, first at " << first.x << ", " << first.y;
        }
        stage->removeChild(*view);
    }
}

TEST_F(ShipArtTest, ThePuzzlesHoldClickableWheelsAndKeysWithTheirFaces) {
    auto view08 = place("View_08");
    ASSERT_TRUE(view08);
    auto dial = view08->child<rt::Container>("puzzle");
    ASSERT_TRUE(dial);
    EXPECT_EQ(dial->className(), "scene08");
    EXPECT_EQ(namedChildren(*dial), (Names{"b0", "b1", "b2", "b3"}));
    double lastX = -1;
    for (int k = 0; k < 4; ++k) {
        auto wheel = dial->child<rt::Clip>("b" + std::to_string(k));
        ASSERT_TRUE(wheel) << k;
        EXPECT_EQ(wheel->className(), "DialWheel");
        EXPECT_EQ(wheel->totalFrames(), 10) << "one face per digit 0 to 9";
        EXPECT_GT(wheel->x(), lastX) << "wheels run left to right in the order of the digits";
        lastX = wheel->x();
        // Every face takes the click on the wheel itself.
        for (int f = 1; f <= 10; ++f) {
            wheel->gotoAndStop(f);
            EXPECT_TRUE(clickable(wheel, {kBackArrow})) << "b" << k << " face " << f;
        }
    }
    stage->removeChild(*view08);

    auto view09 = place("View_09");
    ASSERT_TRUE(view09);
    auto pad = view09->child<rt::Container>("puzzle");
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->className(), "scene09");
    Names keys;
    for (int k = 0; k < 10; ++k) keys.insert("b" + std::to_string(k));
    EXPECT_EQ(namedChildren(*pad), keys);
    for (int k = 0; k < 10; ++k) {
        auto key = pad->child<rt::Clip>("b" + std::to_string(k));
        ASSERT_TRUE(key) << k;
        // b_k carries the face k + 1; 1 to 5 on the upper row, 6 to 10 below, left to right.
        EXPECT_EQ(key->className(), "SafeKey" + std::to_string(k + 1));
        EXPECT_EQ(key->totalFrames(), 2);
        if (k >= 5) {
            auto above = pad->child<rt::Clip>("b" + std::to_string(k - 5));
            EXPECT_DOUBLE_EQ(key->x(), above->x());
            EXPECT_GT(key->y(), above->y());
        }
        if (k % 5 > 0) {
            auto left = pad->child<rt::Clip>("b" + std::to_string(k - 1));
            EXPECT_GT(key->x(), left->x());
            EXPECT_DOUBLE_EQ(key->y(), left->y());
        }
        for (int f = 1; f <= 2; ++f) {
            key->gotoAndStop(f);
            EXPECT_TRUE(clickable(key, {kBackArrow})) << "b" << k << " frame " << f;
        }
    }
}

TEST_F(ShipArtTest, EveryItemHasAnIconOfAboutOneSlot) {
    // The list is kept by hand, so a new item's icon is covered once its name is added here.
    const std::vector<std::string> items = {"itemHose",
                                            "itemInsulatingTape",
                                            "itemInsulatingTapeWWires",
                                            "itemLever",
                                            "itemMagneticPatch",
                                            "itemMicrophone",
                                            "itemMicrophoneWWires",
                                            "itemRadioFrequency",
                                            "itemRingPump",
                                            "itemRingPumpWHose",
                                            "itemSafeCode",
                                            "itemWires"};
    for (const auto& name : items) {
        SCOPED_TRACE(name);
        // Checked first, because place() accepts clips only.
        ASSERT_EQ(library->kindOf(name), rt::SymbolKind::Clip);
        auto icon = place(name);
        ASSERT_TRUE(icon);
        // The bar scales the longer side to 64 and places the icon from its bounds' origin.
        auto b = icon->boundsIn(nullptr);
        // Keeps the bar's scaling slight: a longer side of 56 grows by 64 / 56, about 1.14, and
        // one of 66 shrinks to about 0.97.
        EXPECT_GE(std::max(b.width, b.height), 56);
        EXPECT_LE(std::max(b.width, b.height), 66);
        // The art must begin near its own origin. The looser y limit leaves room for flat icons:
        // one of 64 by 32, centred in a 64 unit square, begins at y 16.
        EXPECT_GE(b.x, -1);
        EXPECT_GE(b.y, -1);
        EXPECT_LE(b.x, 8);
        EXPECT_LE(b.y, 16);
        stage->removeChild(*icon);
    }
}

}  // namespace
