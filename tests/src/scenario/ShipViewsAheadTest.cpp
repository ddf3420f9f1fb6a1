#include <gtest/gtest.h>

#include "render/DrawAhead.h"
#include "render/Renderer.h"
#include "runtime/render/TestSurface.h"
#include "src/scenario/ShipFixture.h"

namespace {

// The shipped game in a window that draws ahead: with a view on show, the views its arrows
// lead to, and then the others, are drawn ahead and kept until shown, and the frame that shows
// one of them draws nothing new.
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
        rt::DrawAhead& ahead = runtime->drawAhead();
        while (ahead.step(renderer, runtime->stage(), [](std::size_t) { return true; }))
            if (ahead.drawing()) ahead.waitForDrawing();
    }
    // The rasters drawn (not unpacked from what was drawn ahead) by showing the view and
    // drawing a frame.
    std::size_t drawnByShowing(const std::string& view) {
        const std::size_t before = runtime->library().rastersCached();
        mayday::GameAPI::playView(view);
        renderer.render(runtime->stage(), surface.s);
        return runtime->library().rastersCached() - before;
    }
};

TEST_F(ShipViewsAheadTest, TheViewsTheArrowsLeadToAreDrawnAheadAndUsed) {
    auto current = game::Game::currentView();
    ASSERT_TRUE(current);
    auto left = current->getTransit("left");
    ASSERT_TRUE(left);
    EXPECT_TRUE(runtime->drawAhead().pending());
    drawAhead();
    const std::size_t kept = runtime->library().aheadBytes();
    EXPECT_GT(kept, 0u);
    EXPECT_EQ(drawnByShowing(*left), 0u) << *left << " was drawn again";
    EXPECT_LT(runtime->library().aheadBytes(), kept) << "what is shown leaves the store";

    // From there the arrows lead elsewhere; a view that no arrow of it reaches is drawn ahead
    // all the same, after those they reach.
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
    EXPECT_EQ(drawnByShowing(far), 0u) << far << " was drawn again";
}

// Drawn on the thread of its own, with a parse of the files of its own, the views' art is the
// same to the pixel as the art drawn on demand, and the frame that shows it draws nothing.
TEST_F(ShipViewsAheadTest, InTheBackgroundTheViewsAreDrawnAsOnDemand) {
    rt::DrawAhead& ahead = runtime->drawAhead();
    ASSERT_TRUE(ahead.drawInBackground({}));
    drawAhead();
    auto left = game::Game::currentView()->getTransit("left");
    ASSERT_TRUE(left);
    const std::size_t drawn = runtime->library().rastersCached();
    mayday::GameAPI::playView(*left);
    renderer.render(runtime->stage(), surface.s);
    EXPECT_EQ(runtime->library().rastersCached(), drawn) << *left << " was drawn again";

    runtime->library().clearCache();
    rendertest::Surface onDemand{1280, 960};
    rt::Renderer fresh;
    fresh.render(runtime->stage(), onDemand.s);
    EXPECT_GT(runtime->library().rastersCached(), drawn);
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1280; ++x)
            ASSERT_EQ(surface.at(x, y), onDemand.at(x, y)) << x << "," << y;

    // A frame that needs a raster while it is drawn ahead waits for it and shows the same.
    auto back = game::Game::currentView()->getTransit("right");
    ASSERT_TRUE(back);
    runtime->library().clearCache();
    ahead.want({game::Game::getViewStore(*back)});
    while (!ahead.drawing() && ahead.pending())
        ahead.step(renderer, runtime->stage(), [](std::size_t) { return true; });
    mayday::GameAPI::playView(*back);
    renderer.render(runtime->stage(), surface.s);
    drawAhead();
    runtime->library().clearCache();
    rt::Renderer again;
    again.render(runtime->stage(), onDemand.s);
    for (int y = 0; y < 960; y += 3)
        for (int x = 0; x < 1280; x += 3)
            ASSERT_EQ(surface.at(x, y), onDemand.at(x, y)) << x << "," << y;
}

}  // namespace
