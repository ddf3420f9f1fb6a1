// The player aids on the shipped game: the hotspot reveal while Space is held, and keyboard
// play through the focus ring.
#include "gui/PlayerAids.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "display/Pointer.h"
#include "display/Stage.h"
#include "src/scenario/ShipFixture.h"

namespace {

using Names = std::vector<std::string>;
using NameSet = std::set<std::string>;
using mayday::GameAPI;

struct PlayerAidsTest : ShipFixture {
    std::shared_ptr<gui::PlayerAids> aids() const {
        return std::dynamic_pointer_cast<gui::PlayerAids>(
            runtime->stage().getChildByName("playerAids"));
    }
    // The names of what the reveal would outline in the current view.
    static Names reactive() {
        Names out;
        for (const auto& h : game::Game::reactiveHotspots()) out.push_back(h->name());
        return out;
    }
    // Whether a click at `p` reaches `object` (it or one of its children is the target).
    bool reaches(const std::shared_ptr<rt::DisplayObject>& object, rt::Point p) const {
        for (auto t = runtime->pointer().targetAt(p); t; t = t->parent())
            if (t == object) return true;
        return false;
    }
    // Holds Space for a tick and checks each outline against its control: the outline is the
    // box of the control's hit area (of its drawn shape when it has none), a click inside the
    // outline reaches the control and one just outside it does not. Returns what was outlined.
    NameSet outlinesAgreeWithClicks() {
        play("keydown space\ntick 1\n");
        NameSet names;
        const auto objects = aids()->revealed();
        const auto rects = aids()->outlined();
        EXPECT_EQ(objects.size(), rects.size());
        for (std::size_t i = 0; i < objects.size() && i < rects.size(); ++i) {
            const auto& o = objects[i];
            const rt::Rect& r = rects[i];
            names.insert(o->name());
            SCOPED_TRACE(o->path());
            if (auto c = std::dynamic_pointer_cast<rt::Container>(o); c && c->hitArea()) {
                const rt::Rect a = c->hitArea()->boundsIn(nullptr);
                EXPECT_NEAR(r.x, a.x, 0.5);
                EXPECT_NEAR(r.y, a.y, 0.5);
                EXPECT_NEAR(r.right(), a.right(), 0.5);
                EXPECT_NEAR(r.bottom(), a.bottom(), 0.5);
            }
            for (double fx : {0.2, 0.5, 0.8}) {
                for (double fy : {0.2, 0.5, 0.8}) {
                    const rt::Point p{r.x + fx * r.width, r.y + fy * r.height};
                    EXPECT_TRUE(reaches(o, p)) << "inside at " << p.x << ", " << p.y;
                }
            }
            const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
            for (rt::Point p : {rt::Point{r.x - 2, cy}, rt::Point{r.right() + 2, cy},
                                rt::Point{cx, r.y - 2}, rt::Point{cx, r.bottom() + 2}})
                EXPECT_FALSE(reaches(o, p)) << "outside at " << p.x << ", " << p.y;
        }
        play("keyup space\ntick 1\n");
        return names;
    }
    // Holds Space for a tick and returns what was outlined then.
    std::size_t outlinedWhileHeld() {
        play("keydown space\ntick 1\n");
        const std::size_t n = aids()->revealing() ? aids()->outlined().size() : 0;
        play("keyup space\ntick 1\n");
        EXPECT_FALSE(aids()->revealing());
        EXPECT_TRUE(aids()->outlined().empty());
        return n;
    }
};

// The reveal outlines exactly the hotspots a click would work on: a "once" hotspot that has
// worked is not among them, and a use hotspot only while its item is the selection.
TEST_F(PlayerAidsTest, TheRevealOutlinesExactlyWhatWouldReactToAClickNow) {
    toGame();
    ASSERT_EQ(current(), "view_01");
    EXPECT_EQ(reactive(), (Names{"goto04", "itemRingPump"}));
    EXPECT_EQ(outlinedWhileHeld(), 2u);

    click("game.views.view_01.itemRingPump");
    EXPECT_EQ(reactive(), Names{"goto04"});
    EXPECT_EQ(outlinedWhileHeld(), 1u);

    click("game.gui.rightVBtn");
    ASSERT_EQ(current(), "view_03");
    // The ring pump is the selection: the lever's place does not take it.
    EXPECT_EQ(reactive(), (Names{"itemSafeCode", "itemHose"}));
    ASSERT_TRUE(game::Inventory::addItem("itemLever"));
    ASSERT_EQ(gui::ControlPanel::selected(), "itemLever");
    const Names withLever = reactive();
    EXPECT_NE(std::find(withLever.begin(), withLever.end(), "useLever"), withLever.end());
    EXPECT_EQ(withLever.size(), 3u);
    EXPECT_EQ(outlinedWhileHeld(), 3u);

    // Picking up the hose selects it: the lever's place and the hose itself are out.
    click("game.views.view_03.itemHose");
    EXPECT_EQ(reactive(), Names{"itemSafeCode"});
    for (const auto& h : game::Game::reactiveHotspots())
        EXPECT_TRUE(game::Game::reactsToClick(*h)) << h->name();
    EXPECT_FALSE(game::Game::reactsToClick(*part("view_03", "useLever")));
}

// Holding and releasing Space changes nothing in the game; the outlines follow the key.
TEST_F(PlayerAidsTest, TheRevealChangesNoStateAndGoesOnRelease) {
    toGame();
    const auto slots = gui::ControlPanel::slots();
    play("keydown space\ntick 3\n");
    EXPECT_EQ(gui::ControlPanel::slots(), slots);
    EXPECT_TRUE(aids()->revealing());
    EXPECT_EQ(aids()->outlined().size(), 2u);
    // The layer sits on top and never takes the pointer.
    EXPECT_EQ(runtime->stage().getChildIndex(*aids()), runtime->stage().numChildren() - 1);
    // What changes under the held key shows from the next frame.
    click("game.views.view_01.itemRingPump");
    play("tick 1\n");
    EXPECT_EQ(aids()->outlined().size(), 1u);
    play("keyup space\ntick 1\n");
    EXPECT_FALSE(aids()->revealing());
    EXPECT_TRUE(aids()->outlined().empty());
    EXPECT_EQ(current(), "view_01");
    EXPECT_EQ(gui::ControlPanel::slots().size(), slots.size() + 1);  // only the click's pump
}

// Off on the menu and the intro, and when the setting turns it off; two fingers hold it too.
TEST_F(PlayerAidsTest, TheRevealIsOffOutsideTheGameAndByTheSetting) {
    play("tick 12\nwait 3000\n");
    EXPECT_EQ(outlinedWhileHeld(), 0u);  // the menu
    play("click menu.playBtn\ntick 2\n");
    EXPECT_EQ(outlinedWhileHeld(), 0u);  // the intro
    play("click intro.skipBtn\ntick 2\n");
    EXPECT_EQ(outlinedWhileHeld(), 2u);

    // Two fingers on a touch screen hold it as Space does; one finger is the pointer.
    runtime->app().setTouchCount(1);
    play("tick 1\n");
    EXPECT_FALSE(aids()->revealing());
    runtime->app().setTouchCount(2);
    EXPECT_EQ(aids()->outlined().size(), 2u);
    runtime->app().setTouchCount(0);
    EXPECT_TRUE(aids()->outlined().empty());

    gui::PlayerAids::install(runtime, {false});
    EXPECT_EQ(outlinedWhileHeld(), 0u);
    EXPECT_EQ(runtime->stage().numChildren(), 2);  // the old layer went
}

// Through the whole game: in every view, everything that answers a click is outlined, the
// close-ups' keys and drums too, and each outline is exactly where its click takes.
TEST_F(PlayerAidsTest, EveryOutlineIsWhereItsClickTakesThroughTheWholeGame) {
    toGame();
    auto in = [&](const std::string& view) {
        GameAPI::playView(view);
        play("tick 1\n");
        return outlinesAgreeWithClicks();
    };
    auto take = [&](const std::string& view, const std::string& hotspot) {
        click("game.views." + view + "." + hotspot);
    };
    EXPECT_EQ(in("view_01"), (NameSet{"goto04", "itemRingPump"}));
    take("view_01", "itemRingPump");
    EXPECT_EQ(in("view_03"), (NameSet{"itemSafeCode", "itemHose"}));
    take("view_03", "itemHose");
    take("view_03", "itemSafeCode");
    select("itemRingPump");
    select("itemHose");
    ASSERT_EQ(gui::ControlPanel::selected(), "itemRingPumpWHose");
    EXPECT_EQ(in("view_04"), (NameSet{"goto09", "itemLever"}));
    take("view_04", "itemLever");
    EXPECT_EQ(in("view_03"), NameSet{"useLever"});
    take("view_03", "useLever");
    GameAPI::playView("view_07");
    select("itemRingPumpWHose");
    EXPECT_EQ(in("view_07"), NameSet{"fixPump"});
    take("view_07", "fixPump");
    EXPECT_EQ(in("view_07"), NameSet{"activatePump"});
    take("view_07", "activatePump");
    EXPECT_EQ(in("view_02"), NameSet{"itemMagneticPatch"});
    take("view_02", "itemMagneticPatch");
    EXPECT_EQ(in("view_02"), NameSet{"useMagneticPatch"});
    take("view_02", "useMagneticPatch");
    EXPECT_EQ(in("view_02"), NameSet{"goto06"});
    take("view_02", "goto06");
    ASSERT_EQ(current(), "view_06");
    EXPECT_EQ(in("view_06"), (NameSet{"itemWires", "itemInsulatingTape"}));
    take("view_06", "itemWires");
    take("view_06", "itemInsulatingTape");
    EXPECT_EQ(in("view_05"), (NameSet{"fixWires", "itemMicrophone"}));
    take("view_05", "fixWires");
    take("view_05", "itemMicrophone");
    select("itemWires");
    ASSERT_EQ(gui::ControlPanel::selected(), "itemMicrophoneWWires");
    EXPECT_EQ(in("view_05"), NameSet{"fixMicrophone"});
    take("view_05", "fixMicrophone");
    EXPECT_EQ(in("view_04"), NameSet{"goto09"});
    take("view_04", "goto09");
    ASSERT_EQ(current(), "view_09");
    const NameSet keys = {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9"};
    EXPECT_EQ(in("view_09"), keys);
    for (const char* k : {"b0", "b4", "b8", "b1"}) take("view_09", std::string("puzzle.") + k);
    EXPECT_EQ(in("view_09"), NameSet{"itemRadioFrequency"});
    take("view_09", "itemRadioFrequency");
    EXPECT_EQ(in("view_05"), NameSet{"goto08"});
    take("view_05", "goto08");
    ASSERT_EQ(current(), "view_08");
    EXPECT_EQ(in("view_08"), (NameSet{"b0", "b1", "b2", "b3"}));
    // Tab goes through the same drums, before the arrows.
    play("key tab\ntick 1\n");
    ASSERT_TRUE(aids()->focused());
    EXPECT_EQ(aids()->focused()->name(), "b0");
}

}  // namespace
