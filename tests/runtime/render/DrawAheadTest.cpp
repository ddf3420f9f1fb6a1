#include "render/DrawAhead.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "display/ArtSource.h"
#include "display/Container.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "render/Renderer.h"
#include "runtime/render/TestSurface.h"

namespace {

// Art that keeps its rasters by scale, as the art library's cache does, and counts what it
// had to draw.
class CachedArt : public rt::ArtSource {
  public:
    CachedArt(rt::Rect r, std::uint32_t argb) : fill_(r, argb) {}
    rt::Rect bounds() const override { return fill_.bounds(); }
    std::shared_ptr<const rt::Raster> raster(double scale) const override {
        auto& kept = kept_[scale];
        if (!kept) {
            kept = fill_.raster(scale);
            ++drawn;
        }
        return kept;
    }
    bool hit(rt::Point local) const override { return fill_.hit(local); }
    mutable int drawn = 0;

  private:
    rt::RectArt fill_;
    mutable std::map<double, std::shared_ptr<const rt::Raster>> kept_;
};

constexpr int kW = 1280, kH = 960;  // the stage at twice its size

// A view not shown yet: a hidden container on the stage with two pieces of art, one inside a
// group of its own.
struct Scene {
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<CachedArt> back =
        std::make_shared<CachedArt>(rt::Rect{0, 0, 640, 480}, 0xff204060);
    std::shared_ptr<CachedArt> item =
        std::make_shared<CachedArt>(rt::Rect{10, 10, 50, 30}, 0x80ff8000);
    std::shared_ptr<rt::Container> view = std::make_shared<rt::Container>();
    rt::Renderer renderer;
    rendertest::Surface surface{kW, kH};

    Scene() {
        view->addChild(std::make_shared<rt::Shape>(back));
        auto group = std::make_shared<rt::Container>();
        group->setX(100);
        group->setY(50);
        group->addChild(std::make_shared<rt::Shape>(item));
        view->addChild(group);
        view->setVisible(false);
        stage->addChild(view);
        renderer.render(*stage, surface.s);
    }
    int drawn() const { return back->drawn + item->drawn; }
    // Steps until nothing is left, with `room` bytes for what is drawn ahead.
    void drawAhead(rt::DrawAhead& ahead, std::size_t room = SIZE_MAX) {
        auto fits = [room](std::size_t bytes) { return bytes <= room; };
        while (ahead.step(renderer, *stage, fits)) {
        }
    }
};

// What was drawn ahead is what the frame that shows it uses: it draws nothing more, and its
// pixels are those of drawing on demand.
TEST(DrawAheadTest, TheFrameThatShowsATreeUsesWhatWasDrawnAhead) {
    Scene ahead;
    rt::DrawAhead drawAhead;
    drawAhead.want({ahead.view});
    ahead.drawAhead(drawAhead);
    EXPECT_EQ(ahead.drawn(), 2);
    EXPECT_EQ(drawAhead.fetched(), 2u);
    EXPECT_FALSE(drawAhead.pending());

    ahead.view->setVisible(true);
    ahead.renderer.render(*ahead.stage, ahead.surface.s);
    EXPECT_EQ(ahead.drawn(), 2) << "drawn a second time";

    Scene onDemand;
    onDemand.view->setVisible(true);
    onDemand.renderer.render(*onDemand.stage, onDemand.surface.s);
    for (int y = 0; y < kH; y += 7)
        for (int x = 0; x < kW; x += 7)
            ASSERT_EQ(ahead.surface.at(x, y), onDemand.surface.at(x, y)) << x << "," << y;
}

// What a frame would not draw is not drawn ahead: hidden or transparent art inside the tree.
TEST(DrawAheadTest, HiddenAndTransparentArtIsNotDrawnAhead) {
    Scene s;
    rt::DrawAhead ahead;
    s.view->getChildAt(0)->setVisible(false);
    s.view->getChildAt(1)->setAlpha(0);
    ahead.want({s.view});
    s.drawAhead(ahead);
    EXPECT_EQ(s.drawn(), 0);
}

// Drawing ahead keeps to the room it is given, counted over everything drawn for one want().
TEST(DrawAheadTest, WhatIsDrawnAheadStaysWithinTheRoom) {
    // The background is 1280 x 960 pixels, the piece 100 x 60 (4 bytes a pixel).
    const std::size_t backBytes = 1290 * 970 * 4, itemBytes = 110 * 70 * 4;
    struct Case {
        const char* what;
        std::size_t room;
        int drawn;
    };
    const Case cases[] = {
        {"no room", 0, 0},
        {"room for the small piece alone", itemBytes, 1},
        {"room for both", backBytes + itemBytes, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        rt::DrawAhead ahead;
        ahead.want({s.view});
        s.drawAhead(ahead, c.room);
        EXPECT_EQ(s.drawn(), c.drawn);
    }
}

// A want replaced before it is through, or a tree gone before its turn, costs nothing and
// breaks nothing.
TEST(DrawAheadTest, AnObsoleteWantIsDroppedWhereItStands) {
    Scene s;
    rt::DrawAhead ahead;
    ahead.want({s.view});
    ahead.want({});
    EXPECT_FALSE(ahead.pending());
    s.drawAhead(ahead);
    EXPECT_EQ(s.drawn(), 0);

    {
        auto gone = std::make_shared<rt::Container>();
        gone->addChild(std::make_shared<rt::Shape>(s.item));
        ahead.want({gone, s.view});
    }
    ASSERT_TRUE(ahead.pending());
    s.drawAhead(ahead);
    EXPECT_EQ(s.back->drawn, 1);
    EXPECT_EQ(s.item->drawn, 1) << "the gone tree's copy of the art was not drawn";

    // Half through, the tree leaves and is let go: the rest is skipped.
    Scene t;
    ahead.want({t.view});
    ASSERT_TRUE(ahead.step(t.renderer, *t.stage, [](std::size_t) { return true; }));
    t.stage->removeChild(*t.view);
    t.view.reset();
    t.drawAhead(ahead);
    EXPECT_FALSE(ahead.pending());
}

// Before a frame has set the stage's mapping nothing is drawn ahead: the scale is not known.
TEST(DrawAheadTest, NothingIsDrawnAheadBeforeTheFirstFrame) {
    auto stage = std::make_shared<rt::Stage>();
    auto art = std::make_shared<CachedArt>(rt::Rect{0, 0, 10, 10}, 0xffffffff);
    auto tree = std::make_shared<rt::Container>();
    tree->addChild(std::make_shared<rt::Shape>(art));
    rt::Renderer renderer;
    rt::DrawAhead ahead;
    ahead.want({tree});
    while (ahead.step(renderer, *stage, [](std::size_t) { return true; })) {
    }
    EXPECT_EQ(art->drawn, 0);
}

}  // namespace
