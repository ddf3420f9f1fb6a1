#include "render/DrawAhead.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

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

// Art whose rasters are drawn by a job on the thread that draws ahead, as the art library's
// are: the job waits at a gate until the test opens it, and notes the thread it ran on.
class ThreadedArt : public rt::ArtSource {
  public:
    ThreadedArt(rt::Rect r, std::uint32_t argb) : fill_(r, argb) {}
    rt::Rect bounds() const override { return fill_.bounds(); }
    std::shared_ptr<const rt::Raster> raster(double scale) const override {
        auto& kept = kept_[scale];
        if (!kept) {
            kept = fill_.raster(scale);
            ++drawnHere;
        }
        return kept;
    }
    bool hasRaster(double scale) const override { return kept_.count(scale) != 0; }
    std::unique_ptr<rt::RasterJob> rasterAhead(double scale) const override {
        if (hasRaster(scale)) return nullptr;
        return std::make_unique<Job>(*this, scale);
    }
    bool hit(rt::Point local) const override { return fill_.hit(local); }
    void forget() { kept_.clear(); }

    void open() {
        std::lock_guard<std::mutex> lock(gate_);
        opened_ = true;
        opens_.notify_all();
    }

    mutable int drawnHere = 0;
    mutable int drawnThere = 0;                            // by jobs, kept or not
    std::shared_ptr<int> kept = std::make_shared<int>(0);  // outlives the art
    mutable std::thread::id drewOn;

  private:
    struct Job : rt::RasterJob {
        Job(const ThreadedArt& art, double scale) : art(art), scale(scale) {}
        void draw() override {
            {
                std::unique_lock<std::mutex> lock(art.gate_);
                art.opens_.wait(lock, [&] { return art.opened_; });
            }
            raster = art.fill_.raster(scale);
            art.drewOn = std::this_thread::get_id();
            ++art.drawnThere;
        }
        void install() override {
            if (!raster) return;
            art.kept_[scale] = raster;
            ++*art.kept;
        }
        std::size_t bytes() const override { return 0; }
        const ThreadedArt& art;
        double scale;
        std::shared_ptr<const rt::Raster> raster;
    };

    rt::RectArt fill_;
    mutable std::map<double, std::shared_ptr<const rt::Raster>> kept_;
    mutable std::mutex gate_;
    mutable std::condition_variable opens_;
    bool opened_ = false;
};

// A hidden view of one piece of threaded art, and a window's loop around drawing ahead in the
// background: step until a raster is handed out, wait for it, step again.
struct ThreadedScene {
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    std::shared_ptr<ThreadedArt> art =
        std::make_shared<ThreadedArt>(rt::Rect{20, 20, 300, 200}, 0xc0306090);
    std::shared_ptr<rt::Container> view = std::make_shared<rt::Container>();
    rt::Renderer renderer;
    rendertest::Surface surface{kW, kH};
    rt::DrawAhead ahead;

    ThreadedScene() {
        view->addChild(std::make_shared<rt::Shape>(art));
        view->setVisible(false);
        stage->addChild(view);
        renderer.render(*stage, surface.s);
        EXPECT_TRUE(ahead.drawInBackground({}));
    }
    bool step() {
        return ahead.step(renderer, *stage, [](std::size_t) { return true; });
    }
    void drawAhead() {
        while (step())
            if (ahead.drawing()) ahead.waitForDrawing();
    }
};

// In the background the drawing runs on the thread of its own, the frame that shows the art
// uses it and draws nothing, and its pixels are those of drawing on demand.
TEST(DrawAheadTest, InTheBackgroundTheRasterIsDrawnOnAThreadOfItsOwnAndUsed) {
    ThreadedScene s;
    s.art->open();
    s.ahead.want({s.view});
    s.drawAhead();
    EXPECT_EQ(s.art->drawnThere, 1);
    EXPECT_EQ(*s.art->kept, 1);
    EXPECT_NE(s.art->drewOn, std::this_thread::get_id());
    EXPECT_FALSE(s.ahead.pending());

    s.view->setVisible(true);
    s.renderer.render(*s.stage, s.surface.s);
    EXPECT_EQ(s.art->drawnHere, 0) << "drawn a second time";

    ThreadedScene onDemand;
    onDemand.view->setVisible(true);
    onDemand.renderer.render(*onDemand.stage, onDemand.surface.s);
    for (int y = 0; y < kH; y += 5)
        for (int x = 0; x < kW; x += 5)
            ASSERT_EQ(s.surface.at(x, y), onDemand.surface.at(x, y)) << x << "," << y;
}

// While a raster is being drawn, a step does nothing; a raster drawn for a want that was
// replaced meanwhile, or for art that nobody holds any more, is not kept.
TEST(DrawAheadTest, ARasterDrawnForAWantReplacedOrArtGoneIsNotKept) {
    struct Case {
        const char* what;
        bool replace;
        bool letGo;
    };
    const Case cases[] = {
        {"the want replaced", true, false},
        {"the art let go", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ThreadedScene s;
        s.ahead.want({s.view});
        while (!s.ahead.drawing()) ASSERT_TRUE(s.step());
        EXPECT_TRUE(s.step()) << "a step while the thread draws";
        EXPECT_TRUE(s.ahead.drawing());
        std::weak_ptr<ThreadedArt> art = s.art;
        ThreadedArt* raw = s.art.get();
        std::shared_ptr<int> kept = s.art->kept;
        if (c.replace) s.ahead.want({});
        if (c.letGo) {
            s.stage->removeChild(*s.view);
            s.view.reset();
            s.art.reset();
            EXPECT_FALSE(art.expired()) << "the job holds its art while it draws";
        }
        raw->open();
        s.ahead.waitForDrawing();
        EXPECT_EQ(raw->drawnThere, 1);
        s.drawAhead();
        EXPECT_FALSE(s.ahead.pending());
        EXPECT_EQ(*kept, 0);
        EXPECT_EQ(art.expired(), c.letGo);
    }
}

// A want walked through is walked again after a frame: what is there is found (and so kept
// fresh in the cache); what went meanwhile is not drawn again, frame after frame.
TEST(DrawAheadTest, ARenewedWantFindsWhatIsThereAndDrawsNothingAgain) {
    ThreadedScene s;
    s.art->open();
    s.ahead.want({s.view});
    s.drawAhead();
    ASSERT_EQ(s.art->drawnThere, 1);
    const std::size_t fetched = s.ahead.fetched();
    s.ahead.renew();
    EXPECT_TRUE(s.ahead.pending());
    s.drawAhead();
    EXPECT_EQ(s.art->drawnThere, 1);
    EXPECT_EQ(s.ahead.fetched(), fetched + 1);

    s.art->forget();
    s.ahead.renew();
    s.drawAhead();
    EXPECT_EQ(s.art->drawnThere, 1) << "drawn again once it went";
    EXPECT_EQ(s.art->drawnHere, 0);

    // A new want draws it again; with none standing there is nothing to renew.
    s.ahead.want({s.view});
    s.drawAhead();
    EXPECT_EQ(s.art->drawnThere, 2);
    s.ahead.want({});
    s.ahead.renew();
    EXPECT_FALSE(s.ahead.pending()) << "nothing stands";
}

}  // namespace
