// The runner on real art: pointer targets come from the library's shape hit tests.
#include <gtest/gtest.h>

#include <sstream>

#include "Runtime.h"
#include "art/Library.h"
#include "backend/headless/ScriptRunner.h"
#include "display/Clip.h"
#include "services/SimulatedServices.h"

namespace {

TEST(ScriptRunnerArtTest, ClickReachesNestedNamedChildrenOfSymbols) {
    auto rt = rt::Runtime::create(rt::SimulatedServices::make);
    rt->library().load(std::string(MAYDAY_FIXTURES) + "/automation/art");
    auto root = std::dynamic_pointer_cast<rt::Clip>(rt->library().build("GameApplication"));
    ASSERT_TRUE(root);
    rt->stage().addChild(root);
    rt->startTicks();
    auto panel = root->child<rt::Clip>("panel");
    ASSERT_TRUE(panel);
    auto button = panel->child<rt::Clip>("btn");
    ASSERT_TRUE(button);
    std::vector<std::string> clicks;
    button->addEventListener(rt::Event::CLICK, [&](rt::Event& e) {
        auto t = std::dynamic_pointer_cast<rt::DisplayObject>(e.target());
        clicks.push_back(t->path());
    });
    rt::ScriptRunner runner(rt);
    std::istringstream script("tick\nclick panel.btn\nclick panel.btn.icon\n");
    runner.run(script);
    EXPECT_EQ(clicks, (std::vector<std::string>{"panel.btn", "panel.btn.icon"}));
    // The last click went to the icon's circle: (210, 140) on the stage.
    EXPECT_NEAR(rt->pointer().position().x, 210, 1);
    EXPECT_NEAR(rt->pointer().position().y, 140, 1);

    // The lid covers the button's centre: the first click landed right of it.
    clicks.clear();
    std::istringstream again("click panel.btn\n");
    runner.run(again);
    EXPECT_GE(rt->pointer().position().x, 190);
    EXPECT_LT(rt->pointer().position().x, 220);
    EXPECT_EQ(clicks, (std::vector<std::string>{"panel.btn"}));
}

}  // namespace
