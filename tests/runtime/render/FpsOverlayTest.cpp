/*
 * Drives a whole runtime on simulated services to check that the overlay measures the tick rate,
 * returns to the top of the stage and is passed over by the pointer.
 */
#include <gtest/gtest.h>

#include "Runtime.h"
#include "display/Shape.h"
#include "services/SimulatedServices.h"

namespace {

TEST(FpsOverlay, CountsTicksStaysOnTopAndLetsThePointerThrough) {
    auto rt = rt::Runtime::create(rt::SimulatedServices::make);
    auto& stage = rt->stage();
    stage.setFrameRate(24);
    auto under = std::make_shared<rt::Container>();
    under->setName("under");
    under->addChild(std::make_shared<rt::Shape>(
        std::make_shared<rt::RectArt>(rt::Rect{0, 0, 640, 480}, 0xff0000ff)));
    stage.addChild(under);
    rt->startTicks();

    auto& overlay = rt->fpsOverlay();
    overlay.setShown(true);
    ASSERT_EQ(stage.numChildren(), 2);
    overlay.noteFrameTime(2.5);
    rt->scheduler().advanceBy(1100);
    EXPECT_EQ(overlay.text(), "24.0 fps  2.5 ms");

    stage.addChild(std::make_shared<rt::Container>());
    // The new child was added above the overlay; the order is checked after one tick.
    rt->scheduler().runTicks(1);
    EXPECT_EQ(stage.getChildAt(stage.numChildren() - 1)->name(), "fpsOverlay");
    EXPECT_EQ(rt->pointer().targetAt({5, 5}), under);

    overlay.setShown(false);
    // The two containers added by the test remain; the overlay has left the stage.
    EXPECT_EQ(stage.numChildren(), 2);
    EXPECT_FALSE(stage.getChildByName("fpsOverlay"));
}

}  // namespace
