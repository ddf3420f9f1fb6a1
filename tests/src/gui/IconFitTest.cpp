// The twelve shipped item icons in the bar: each one drawn whole and inside its slot's frame,
// at every display scale.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Runtime.h"
#include "SceneClasses.h"
#include "display/Stage.h"
#include "game/Game.h"
#include "game/Inventory.h"
#include "gui/ControlPanel.h"
#include "gui/ItemIcon.h"
#include "render/Renderer.h"
#include "runtime/render/TestSurface.h"
#include "scenario/ShipTables.h"
#include "services/SimulatedServices.h"
#include "src/game/LogCapture.h"

namespace {

// The slot's frame is a 1.5-unit line on the slot's edge: what an icon draws stays inside it.
constexpr rt::Rect kInsideFrame{1.5, 1.5, 65, 65};
constexpr std::uint32_t kBackground = 0xff00ff00;

class IconFitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game::registerSceneClasses(runtime->library());
        runtime->library().load(MAYDAY_SOURCE_DIR "/assets/art");
        game::Inventory::inventoryGUI(gui::ControlPanel::inventoryGUI());
        bar = runtime->library().create<gui::ControlPanel>("ControlPanel");
        ASSERT_TRUE(bar);
        runtime->stage().addChild(bar);
        for (const auto& item : scenario::kItems)
            game::Inventory::registerItem(std::string(item.name), std::string(item.name),
                                          std::string(item.title));
    }

    LogCapture log;
    std::shared_ptr<rt::Runtime> runtime = rt::Runtime::create(rt::SimulatedServices::make);
    std::shared_ptr<gui::ControlPanel> bar;
};

TEST_F(IconFitTest, EveryIconIsDrawnWholeInsideItsSlot) {
    for (const auto& item : scenario::kItems) {
        const std::string name(item.name);
        SCOPED_TRACE(name);
        // Nothing past a file's edges is drawn: art that reaches them is cut off there.
        auto art = runtime->library().create(name);
        ASSERT_TRUE(art);
        const rt::Rect own = art->boundsIn(art.get());
        EXPECT_GT(own.x, 0);
        EXPECT_GT(own.y, 0);
        EXPECT_LT(own.right(), 64);
        EXPECT_LT(own.bottom(), 64);

        ASSERT_TRUE(game::Inventory::addItem(name));
        auto icon = gui::ControlPanel::slotRecord(name)->icon;
        auto image = icon->child<rt::Container>("image");
        ASSERT_TRUE(image && image->numChildren() == 1);
        auto picture = image->getChildAt(0);
        const rt::Rect placed = picture->boundsIn(icon.get());
        EXPECT_NEAR(std::max(placed.width, placed.height), gui::ControlPanel::ICONSIZE, 1e-6);
        EXPECT_EQ(placed.intersected(kInsideFrame), placed);

        // The same picture alone on a stage, drawn as a window of 1, 2 and 3 times the stage's
        // size draws it, with the slot at (100, 100): no pixel of it falls outside the frame.
        auto stage = std::make_shared<rt::Stage>();
        auto copy = runtime->library().create(name);
        copy->setScaleX(picture->scaleX());
        copy->setScaleY(picture->scaleY());
        copy->setPosition(100 + picture->x(), 100 + picture->y());
        stage->addChild(copy);
        for (int scale : {1, 2, 3}) {
            SCOPED_TRACE("scale " + std::to_string(scale));
            rendertest::Surface surface(640 * scale, 480 * scale);
            rt::Renderer renderer;
            renderer.setBackground(kBackground);
            renderer.render(*stage, surface.s);
            const double left = (100 + kInsideFrame.x) * scale;
            const double right = (100 + kInsideFrame.right()) * scale;
            int outside = 0, inside = 0;
            for (int y = 90 * scale; y < 180 * scale; ++y) {
                for (int x = 90 * scale; x < 180 * scale; ++x) {
                    if (surface.at(x, y) == kBackground) continue;
                    const bool in = x >= left && x + 1 <= right && y >= left && y + 1 <= right;
                    (in ? inside : outside) += 1;
                }
            }
            EXPECT_EQ(outside, 0);
            EXPECT_GT(inside, 64 * scale * scale) << "the icon draws something";
        }
        game::Inventory::removeItem(name);
    }
}

}  // namespace
