#include <gtest/gtest.h>

#include "Runtime.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "services/SimulatedServices.h"

namespace {

// A notice shows on top of the stage for its moment without taking the pointer, keeps on top
// of what joins the stage meanwhile, and a newer one takes its place with a moment of its own.
TEST(StageNotice, ShowsOnTopForAMomentAndANewerOneTakesItsPlace) {
    auto rt = rt::Runtime::create(rt::SimulatedServices::make);
    auto& stage = rt->stage();
    auto under = std::make_shared<rt::Container>();
    under->addChild(std::make_shared<rt::Shape>(
        std::make_shared<rt::RectArt>(rt::Rect{0, 0, 640, 480}, 0xff0000ff)));
    stage.addChild(under);
    rt->startTicks();
    auto& notice = rt->notice();
    auto shown = [&] {
        return std::dynamic_pointer_cast<rt::Container>(stage.getChildByName("notice"));
    };

    notice.show("Screenshot saved: ~/Pictures/mayday-0001.png");
    auto view = shown();
    ASSERT_TRUE(view);
    auto text = std::dynamic_pointer_cast<rt::TextField>(view->getChildByName("text"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Screenshot saved: ~/Pictures/mayday-0001.png");
    const rt::Rect r = view->boundsIn(nullptr);
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.right(), 640);
    EXPECT_EQ(rt->pointer().targetAt({r.x + r.width / 2, r.y + r.height / 2}), under);

    stage.addChild(std::make_shared<rt::Container>());
    rt->scheduler().runTicks(1);
    EXPECT_EQ(stage.getChildAt(stage.numChildren() - 1), view);

    rt->scheduler().advanceBy(rt::StageNotice::SHOWN_MS - 1000);
    notice.show("second");
    EXPECT_EQ(notice.text(), "second");
    EXPECT_EQ(stage.numChildren(), 3) << "one notice at a time";
    rt->scheduler().advanceBy(1000);
    EXPECT_TRUE(shown()) << "the newer notice has a moment of its own";
    rt->scheduler().advanceBy(rt::StageNotice::SHOWN_MS - 1000);
    EXPECT_FALSE(shown());
    EXPECT_EQ(notice.text(), "");
}

// A long text wraps inside the stage instead of running off it.
TEST(StageNotice, ALongTextStaysOnTheStage) {
    auto rt = rt::Runtime::create(rt::SimulatedServices::make);
    rt->notice().show(std::string(400, 'x') + " " + std::string(300, 'y'));
    auto view = rt->stage().getChildByName("notice");
    ASSERT_TRUE(view);
    const rt::Rect r = view->boundsIn(nullptr);
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.right(), 640);
    EXPECT_LE(r.bottom(), 480);
}

}  // namespace
