// Where the shipped game puts an icon's hint label: above the bar, on the stage, near the
// pointer, and never over an arrow that shows, in every view and close-up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/Stage.h"
#include "game/Hint.h"
#include "gui/ItemIcon.h"
#include "src/scenario/ShipFixture.h"

namespace {

// What a player sees of a control: its visible parts (an arrow's wide hit area is invisible).
rt::Rect seen(const rt::DisplayObject& object) {
    const auto* c = dynamic_cast<const rt::Container*>(&object);
    if (!c) return object.boundsIn(nullptr);
    rt::Rect r;
    for (const auto& child : c->children())
        if (child->visible()) r = r.united(seen(*child));
    return r;
}

struct HintPlacementTest : ShipFixture {};

TEST_F(HintPlacementTest, TheLabelCoversNeitherTheBarNorAnArrowInAnyView) {
    toGame();
    for (auto item : {"itemRingPump", "itemHose", "itemSafeCode", "itemLever", "itemWires"})
        mayday::InventoryAPI::addItem(item);
    play("tick 60\n");  // the strip scrolls to its right end and rests
    auto panel = gui::ControlPanel::instance();
    auto gui = panel->parent();
    const rt::Rect stage{0, 0, 640, 480};
    const double barTop = panel->boundsIn(nullptr).y;
    for (int v = 1; v <= 9; ++v) {
        const std::string view = "view_0" + std::to_string(v);
        mayday::GameAPI::playView(view);
        for (int n = 0; n < 5; ++n) {
            auto icon = gui::ControlPanel::slotRecord(gui::ControlPanel::slots()[n])->icon;
            const rt::Rect b = icon->boundsIn(nullptr).intersected(stage);
            if (b.width < 8) continue;  // scrolled out of the window
            for (double fx : {0.1, 0.5, 0.9}) {
                SCOPED_TRACE(view + " slot " + std::to_string(n) + " at " + std::to_string(fx));
                const double px = b.x + fx * b.width, py = b.y + b.height / 2;
                runtime->pointer().moveTo(px, py);
                play("tick 2\n");
                auto hint = game::Game::hint();
                ASSERT_TRUE(hint->visible());
                const rt::Rect label = hint->boundsIn(nullptr);
                EXPECT_EQ(label.intersected(stage), label);
                EXPECT_LE(label.bottom(), barTop);
                for (auto arrow : {"backVBtn", "leftVBtn", "rightVBtn"}) {
                    auto a = gui->getChildByName(arrow);
                    EXPECT_TRUE(!a->visible() || label.intersected(seen(*a)).empty()) << arrow;
                }
                // Still beside the pointer it names.
                EXPECT_LT(std::abs(label.x + label.width / 2 - px), 240);
                EXPECT_GT(label.bottom(), barTop - 40);
            }
        }
    }
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

}  // namespace
