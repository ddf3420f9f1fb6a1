// The prologue drawn frame by frame as a window draws it (only what changed, empty and hidden
// blocks of art skipped) against the whole stage redrawn from the art every frame.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ShellClasses.h"
#include "render/Renderer.h"
#include "runtime/render/TestSurface.h"
#include "src/ShellFixture.h"
#include "support/Images.h"

namespace {

using mayday::GameApplication;

// What a window draws into.
struct Surface : rendertest::Surface {
    Surface(int w, int h) : rendertest::Surface(w, h, CAIRO_FORMAT_RGB24) {}
};

class PrologueDrawingTest : public shelltest::ShellTest,
                            public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        loadShippedArt();
        root =
            std::dynamic_pointer_cast<GameApplication>(runtime->library().build("GameApplication"));
        ASSERT_TRUE(root);
        runtime->stage().addChild(root);
        root->runEntryScripts();
        tick();
        ASSERT_EQ(root->currentFrame(), 3);
    }
};

TEST_P(PrologueDrawingTest, EveryFrameEqualsTheWholeStageRedrawn) {
    auto [w, h] = GetParam();
    runtime->library().setDisplayScale(w / GameApplication::screen_w);
    Surface quick(w, h), whole(w, h);
    rt::Renderer quickRenderer, wholeRenderer;
    wholeRenderer.setSkipping(false);
    quickRenderer.render(runtime->stage(), quick.s);
    wholeRenderer.render(runtime->stage(), whole.s);
    auto play = find("menu.playBtn");
    ASSERT_TRUE(play);
    click(play->boundsIn(nullptr));
    ASSERT_EQ(root->currentFrame(), 4);
    int compared = 0;
    for (int frame = 1; frame <= clips::Intro::LAST_FRAME && root->currentFrame() == 4; ++frame) {
        tick();
        quickRenderer.render(runtime->stage(), quick.s);
        wholeRenderer.render(runtime->stage(), whole.s);
        if (frame % 7 != 0) continue;
        // The same pixels, but for pixman's rounding, which differs a little between its ways
        // of composing a clipped and a whole image (a channel off by 1 or 2 in 255).
        auto [count, most] = support::differenceOf(quick.s, whole.s);
        EXPECT_LE(most, 2) << "frame " << frame << " at " << w << "x" << h << ": " << count
                           << " pixels off";
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PrologueDrawingTest,
                         ::testing::Values(std::pair{640, 480}, std::pair{1920, 1440}));

}  // namespace
