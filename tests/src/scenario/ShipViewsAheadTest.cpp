#include <gtest/gtest.h>

#include "render/Renderer.h"
#include "runtime/render/TestSurface.h"
#include "src/scenario/ShipFixture.h"

namespace {

// The shipped game in a window that draws ahead: with a view on show, the views its arrows
// lead to are drawn into the raster cache, and the frame that shows one of them draws nothing
// new; a view no arrow leads to is not drawn ahead.
struct ShipViewsAheadTest : ShipFixture {
    rendertest::Surface surface{1280, 960};
    rt::Renderer renderer;

    void SetUp() override {
        ShipFixture::SetUp();
        runtime->drawAhead().setActive(true);
        toGame();
        renderer.render(runtime->stage(), surface.s);
    }
    void drawAhead() {
        while (runtime->drawAhead().step(renderer, runtime->stage(),
                                         [](std::size_t) { return true; })) {
        }
    }
    // The cache's bytes grown by showing the view and drawing a frame.
    std::size_t grownByShowing(const std::string& view) {
        const std::size_t before = runtime->library().cachedBytes();
        mayday::GameAPI::playView(view);
        renderer.render(runtime->stage(), surface.s);
        return runtime->library().cachedBytes() - before;
    }
};

TEST_F(ShipViewsAheadTest, TheViewsTheArrowsLeadToAreDrawnAheadAndUsed) {
    auto current = game::Game::currentView();
    ASSERT_TRUE(current);
    auto left = current->getTransit("left");
    ASSERT_TRUE(left);
    EXPECT_TRUE(runtime->drawAhead().pending());
    drawAhead();
    EXPECT_EQ(grownByShowing(*left), 0u) << *left << " was drawn again";

    // From there the arrows lead elsewhere; a view that no arrow of it reaches was not drawn.
    auto from = game::Game::currentView();
    std::string far;
    for (const char* name : {"view_05", "view_06", "view_08", "view_09"})
        if (from->getTransit("back") != name && from->getTransit("left") != name &&
            from->getTransit("right") != name) {
            far = name;
            break;
        }
    ASSERT_FALSE(far.empty());
    drawAhead();
    EXPECT_GT(grownByShowing(far), 0u) << far << " was drawn ahead";
}

}  // namespace
