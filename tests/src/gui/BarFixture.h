#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime.h"
#include "SceneClasses.h"
#include "game/Game.h"
#include "game/Hint.h"
#include "game/Inventory.h"
#include "gui/ControlPanel.h"
#include "gui/ItemIcon.h"
#include "services/SimulatedServices.h"
#include "src/game/LogCapture.h"

// The inventory bar of the fixture art on a stage at (0, 396), with the hint label, and the
// fixture's items registered: rope (a 128 x 64 picture), hook (a 20 x 40 clip), hookPic (the
// same as a picture), lamp (a container), key, the rope with the hook (made of rope and hook),
// and mute (whose icon class is a sound). The pointer rests far from the bar.
class BarTest : public ::testing::Test {
  protected:
    static constexpr double BAR_Y = 396;

    void SetUp() override {
        game::registerSceneClasses(runtime->library());
        runtime->library().load(MAYDAY_FIXTURES "/bar/art");
        runtime->stage().setMousePosition(600, 40);
        game::Inventory::inventoryGUI(gui::ControlPanel::inventoryGUI());
        hint = runtime->library().create<clips::Hint>("Hint");
        runtime->stage().addChild(hint);
        makeBar();
        using game::Inventory;
        Inventory::registerItem("itemRope", "ropeIcon", "Rope");
        Inventory::registerItem("itemHook", "hookIcon", "Hook");
        Inventory::registerItem("itemHookPic", "hookPicture", "Hook picture");
        Inventory::registerItem("itemLamp", "lampIcon", "Storm lamp");
        Inventory::registerItem("itemKey", "keyIcon", "Key");
        Inventory::registerItem("itemRopeWHook", "ropeHookIcon", "Rope with hook");
        Inventory::registerItem("itemMute", "soundIcon", "Mute");
        Inventory::registerCombination("itemRopeWHook", {"itemRope", "itemHook"});
        log.take();
    }

    // A new bar on the stage (it copies the inventory's mode).
    void makeBar() {
        if (bar) bar->parent()->removeChild(*bar);
        bar = runtime->library().create<gui::ControlPanel>("ControlPanel");
        ASSERT_TRUE(bar);
        bar->setY(BAR_Y);
        runtime->stage().addChildAt(bar, 0);
    }

    std::shared_ptr<mayday::ItemIcon> icon(int n) const {
        return bar->iconsCont()->child<mayday::ItemIcon>("itemIcon_" + std::to_string(n));
    }
    std::vector<std::string> iconNames() const {
        std::vector<std::string> out;
        for (auto& c : bar->iconsCont()->children()) out.push_back(c->name());
        return out;
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) runtime->tick();
    }
    // The pointer onto the middle of an icon (on the stage), and a press and release there.
    void pointAt(const std::shared_ptr<mayday::ItemIcon>& i) {
        auto b = i->boundsIn(nullptr);
        runtime->pointer().moveTo(b.x + 34, b.y + 34);
    }
    void click(const std::shared_ptr<mayday::ItemIcon>& i) {
        pointAt(i);
        runtime->pointer().press();
        runtime->pointer().release();
    }
    void moveAway() { runtime->pointer().moveTo(600, 40); }

    LogCapture log;
    std::shared_ptr<rt::Runtime> runtime = rt::Runtime::create(rt::SimulatedServices::make);
    std::shared_ptr<gui::ControlPanel> bar;
    std::shared_ptr<clips::Hint> hint;
};
