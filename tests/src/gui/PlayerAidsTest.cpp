// The player aids on the shipped game: the hotspot reveal while Space is held, and keyboard
// play through the focus ring.
#include "gui/PlayerAids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/Stage.h"
#include "src/scenario/ShipFixture.h"

namespace {

using Names = std::vector<std::string>;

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

}  // namespace
