#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "display/ArtSource.h"
#include "display/Clip.h"
#include "display/Picture.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "render/CapturedArt.h"
#include "render/PngStream.h"
#include "render/Renderer.h"
#include "runtime/render/TestSurface.h"

namespace {

// Colours are 0xAARRGGBB, the order in which the pixel checks read a surface.
constexpr std::uint32_t red = 0xffff0000, green = 0xff00ff00, blue = 0xff0000ff, white = 0xffffffff,
                        black = 0xff000000;

std::shared_ptr<rt::Shape> rect(double x, double y, double w, double h, std::uint32_t argb) {
    return std::make_shared<rt::Shape>(std::make_shared<rt::RectArt>(rt::Rect{x, y, w, h}, argb));
}

struct Surface : rendertest::Surface {
    using rendertest::Surface::Surface;
    // Walks this surface's own size, so the other must be at least as large. It stops at the first
    // differing pixel, which keeps a failure to one message.
    bool sameAs(const Surface& o) const {
        int h = cairo_image_surface_get_height(s);
        int w = cairo_image_surface_get_width(s);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!close(at(x, y), o.at(x, y))) {
                    ADD_FAILURE() << "first difference at " << x << "," << y << std::hex << ": "
                                  << at(x, y) << " vs " << o.at(x, y);
                    return false;
                }
        return true;
    }
    // Compares the four bytes of a pixel one by one and lets each differ by up to tol. Blends that
    // round differently still match: 0xff7f7fff and 0xff8080ff are 1 apart in two channels.
    static bool close(std::uint32_t p, std::uint32_t q, int tol = 3) {
        for (int sh = 0; sh < 32; sh += 8) {
            int a = static_cast<int>((p >> sh) & 0xff), b = static_cast<int>((q >> sh) & 0xff);
            if (std::abs(a - b) > tol) return false;
        }
        return true;
    }
};

#define EXPECT_PIXEL(surface, x, y, argb)                                            \
    EXPECT_TRUE(Surface::close((surface).at(x, y), argb))                            \
        << "pixel " << (x) << "," << (y) << " is " << std::hex << (surface).at(x, y) \
        << ", expected " << (argb)

struct RendererFixture : ::testing::Test {
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    // Kept for the whole test, so what it remembers of one frame decides what the next renderInto
    // redraws. Calls within a test should therefore go to the same surface unless a full redraw is
    // meant.
    rt::Renderer renderer;

    std::vector<rt::PixelRect> renderInto(Surface& s) { return renderer.render(*stage, s.s); }
};

TEST_F(RendererFixture, TransformsPlaceArtWhereTheTreeSays) {
    auto box = std::make_shared<rt::Clip>();
    box->setPosition(100, 50);
    // Doubled in x, the 20 by 10 child covers x 100..140 and y 50..60, so the probes at 135 and
    // 145 lie on either side of its right edge.
    box->setScaleX(2);
    box->addChild(rect(0, 0, 20, 10, red));
    auto turned = rect(0, 0, 40, 10, blue);
    turned->setPosition(200, 200);
    turned->setRotation(90);  // now covers x 190..200, y 200..240
    stage->addChild(box);
    stage->addChild(turned);
    Surface s(640, 480);
    renderInto(s);
    EXPECT_PIXEL(s, 135, 55, red);
    EXPECT_PIXEL(s, 145, 55, white);
    EXPECT_PIXEL(s, 195, 230, blue);
    EXPECT_PIXEL(s, 205, 230, white);
    EXPECT_PIXEL(s, 195, 245, white);
}

TEST_F(RendererFixture, AlphaOfShapesAndGroupAlphaOfContainers) {
    auto half = rect(0, 0, 50, 50, blue);
    half->setAlpha(0.5);
    stage->addChild(half);
    // A translucent container composes its children first: where they overlap, only the top
    // one shows through.
    auto group = std::make_shared<rt::Clip>();
    group->setPosition(100, 0);
    group->addChild(rect(0, 0, 50, 50, red));
    group->addChild(rect(25, 0, 50, 50, blue));
    group->setAlpha(0.5);
    stage->addChild(group);
    Surface s(640, 480);
    renderInto(s);
    // Half blue over white leaves red and green at about 127, or 0x7f, and blue full.
    EXPECT_PIXEL(s, 25, 25, 0xff7f7fff);
    EXPECT_PIXEL(s, 110, 25, 0xffff7f7f);
    // x 140 lies in the overlap, 125..150. Had the children been faded one by one, the red below
    // would tint this pixel; composed first, it equals the plain blue part at 165.
    EXPECT_PIXEL(s, 140, 25, 0xff7f7fff);
    EXPECT_PIXEL(s, 165, 25, 0xff7f7fff);

    // Alphas multiply down nested containers.
    auto outer = std::make_shared<rt::Clip>();
    auto inner = std::make_shared<rt::Clip>();
    inner->addChild(rect(0, 0, 40, 40, black));
    inner->setAlpha(0.5);
    outer->addChild(inner);
    outer->setAlpha(0.5);
    outer->setPosition(300, 300);
    stage->addChild(outer);
    renderInto(s);
    // 0.5 times 0.5 is a quarter of black over white: 255 * 0.75 is 191, or 0xbf.
    EXPECT_PIXEL(s, 320, 320, 0xffbfbfbf);
}

TEST_F(RendererFixture, MasksClipAndAreNotDrawnInvisibleObjectsAreSkipped) {
    auto content = std::make_shared<rt::Clip>();
    content->addChild(rect(0, 0, 200, 200, green));
    auto mask = rect(50, 50, 20, 20, black);
    stage->addChild(content);
    stage->addChild(mask);
    content->setMask(mask);
    auto hidden = rect(300, 300, 50, 50, red);
    hidden->setVisible(false);
    stage->addChild(hidden);
    Surface s(640, 480);
    renderInto(s);
    // Green and not black here shows both rules at once: the mask lets the content through on
    // 50..70 and is not painted itself, though it is a child of the stage above the content.
    EXPECT_PIXEL(s, 60, 60, green);
    EXPECT_PIXEL(s, 40, 60, white);
    EXPECT_PIXEL(s, 100, 100, white);
    EXPECT_PIXEL(s, 320, 320, white);
}

TEST_F(RendererFixture, LetterboxBarsAndExactFit) {
    stage->addChild(rect(0, 0, 320, 10, red));
    {
        // 640 by 480 fits at scale 1 and leaves 160 spare pixels, 80 on each side. The stage
        // starts at x 80, and the red bar, 320 wide, ends at 400.
        Surface s(800, 480);
        renderInto(s);
        EXPECT_PIXEL(s, 40, 240, black);
        EXPECT_PIXEL(s, 760, 240, black);
        EXPECT_PIXEL(s, 81, 5, red);
        EXPECT_PIXEL(s, 78, 5, black);
        EXPECT_PIXEL(s, 395, 5, red);
        EXPECT_PIXEL(s, 405, 5, white);
        EXPECT_PIXEL(s, 400, 240, white);
    }
    // Exact fit stretches x by 800 / 640 = 1.25 and drops the bars. The red bar again ends at 320
    // * 1.25 = 400, so the pixels near the surface's edges are what tell the two modes apart.
    stage->setScaleMode(rt::ScaleMode::ExactFit);
    {
        Surface s(800, 480);
        renderInto(s);
        EXPECT_PIXEL(s, 1, 5, red);
        EXPECT_PIXEL(s, 395, 5, red);
        EXPECT_PIXEL(s, 405, 5, white);
        EXPECT_PIXEL(s, 795, 240, white);
    }
}

TEST_F(RendererFixture, TextDrawsInsideItsBox) {
    auto text = std::make_shared<rt::TextField>();
    rt::TextFormat f;
    f.size = 24;
    text->setFormat(f);
    text->setFieldSize(200, 40);
    text->setText("Mayday Mayday Mayday Mayday");  // longer than the box: clipped
    text->setPosition(100, 100);
    stage->addChild(text);
    Surface s(640, 480);
    renderInto(s);
    int inside = 0, outside = 0;
    for (int y = 90; y < 150; ++y)
        for (int x = 90; x < 400; ++x) {
            // The low byte is blue, enough to tell dark glyphs from the white stage.
            bool dark = (s.at(x, y) & 0xff) < 100;
            bool in = x >= 100 && x < 300 && y >= 100 && y < 140;
            (in ? inside : outside) += dark;
        }
    // Requiring over a hundred dark pixels inside keeps the test from passing when no text is
    // drawn at all; the zero outside proves the clipping.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererFixture, DirtyRegionsCoverOnlyWhatChanged) {
    auto still = rect(300, 300, 100, 100, blue);
    auto mover = rect(0, 0, 20, 20, red);
    mover->setPosition(10, 10);
    stage->addChild(still);
    stage->addChild(mover);
    Surface s(640, 480);
    auto first = renderInto(s);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (rt::PixelRect{0, 0, 640, 480}));
    // A second render with nothing changed must report no rectangles, which the frames after it
    // rely on.
    EXPECT_TRUE(renderInto(s).empty());

    // Both the place left, x 10..29, and the place reached, x 100..119, have to be redrawn; the
    // checks below probe the first and last column of each.
    mover->setX(100);
    auto dirty = renderInto(s);
    auto covered = [&](int x, int y) {
        for (auto& d : dirty)
            if (x >= d.x && y >= d.y && x < d.x + d.width && y < d.y + d.height) return true;
        return false;
    };
    long area = 0;
    for (auto& d : dirty) area += static_cast<long>(d.width) * d.height;
    for (int y = 10; y < 30; ++y)
        for (int x : {10, 29, 100, 119}) EXPECT_TRUE(covered(x, y)) << x << "," << y;
    EXPECT_FALSE(covered(350, 350));
    // Allows two rectangles of 20 by 20 with one pixel of margin on each side, 968 pixels in
    // total. A single rectangle spanning the old and new place would be at least 110 by 20, or
    // 2200.
    EXPECT_LE(area, 2 * 22 * 22);
    EXPECT_PIXEL(s, 15, 15, white);
    EXPECT_PIXEL(s, 105, 15, red);
    EXPECT_TRUE(renderInto(s).empty());
}

// After any sequence of changes, the partly redrawn target equals a fresh full render.
TEST_F(RendererFixture, IncrementalFramesMatchFullRenders) {
    auto a = rect(0, 0, 100, 100, red);
    auto b = rect(50, 50, 100, 100, blue);
    auto holder = std::make_shared<rt::Clip>();
    holder->addChild(rect(0, 0, 60, 60, green));
    holder->setPosition(300, 100);
    // Begins as an ordinary black rectangle on the stage and turns into a mask in a later step, so
    // that step must also erase it where it was drawn.
    auto mask = rect(0, 0, 50, 50, black);
    mask->setPosition(310, 160);
    stage->addChild(a);
    stage->addChild(b);
    stage->addChild(holder);
    stage->addChild(mask);
    auto label = std::make_shared<rt::TextField>();
    label->setText("Mayday");
    label->setPosition(400, 300);
    stage->addChild(label);
    // 800 by 600 is 1.25 times the stage, so many edges fall between pixels and the redrawn
    // regions must be rounded outwards to match.
    Surface s(800, 600);
    renderInto(s);
    // The steps build on one another and their order matters: the mask can be moved as a mask
    // because it was set before, and the surface is not cleared in between, so a mistake in one
    // frame stays visible in the next.
    std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"quality", [&] { stage->setQuality(rt::Quality::Low); }},
        {"text", [&] { label->setText("Mayday Mayday"); }},
        {"move", [&] { a->setX(30); }},
        {"restack", [&] { stage->setChildIndex(*a, 1); }},
        {"parent moves", [&] { holder->setY(150); }},
        {"alpha", [&] { holder->setAlpha(0.4); }},
        {"mask set", [&] { holder->setMask(mask); }},
        {"mask moves", [&] { mask->setX(330); }},
        {"hide", [&] { b->setVisible(false); }},
        {"remove", [&] { stage->removeChild(*a); }},
        {"add", [&] { stage->addChildAt(rect(10, 400, 50, 50, green), 0); }},
        {"nested child added", [&] { holder->addChild(rect(40, 40, 30, 30, red)); }},
    };
    for (auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        change();
        renderInto(s);
        // A new renderer has no earlier frame to rely on and draws the whole stage, which makes it
        // the reference for the reused one.
        Surface fresh(800, 600);
        rt::Renderer other;
        other.render(*stage, fresh.s);
        EXPECT_TRUE(s.sameAs(fresh));
    }
}

// A filled rectangle whose rasters keep a margin of empty pixels, as drawn art's rasters do (their
// edge is not the edge of a raster, which cairo's ways of filling round differently).
class MarginedArt : public rt::ArtSource {
  public:
    MarginedArt(rt::Rect r, std::uint32_t argb) : fill_(r, argb) {}
    rt::Rect bounds() const override { return fill_.bounds(); }
    std::shared_ptr<const rt::Raster> raster(double scale) const override {
        constexpr int m = 2;
        auto inner = fill_.raster(scale);
        // The copy brings along the scale and origin; the size, stride, origin and pixels are then
        // replaced together, and must agree with one another.
        auto r = std::make_shared<rt::Raster>(*inner);
        r->width = inner->width + 2 * m;
        r->height = inner->height + 2 * m;
        r->stride = r->width * 4;
        // The margin is in pixels and the origin in art units, hence the division: at scale 2, two
        // pixels move the origin by 1.
        r->originX -= m / inner->scale;
        r->originY -= m / inner->scale;
        r->pixels.assign(static_cast<std::size_t>(r->stride) * static_cast<std::size_t>(r->height),
                         0);
        // Copies row by row, since the strides differ. A 10 by 5 raster becomes 14 by 9 with a
        // stride of 56, and its first row lands at byte 2 * 56 + 2 * 4 = 120.
        for (int y = 0; y < inner->height; ++y)
            std::copy_n(inner->pixels.begin() + static_cast<std::ptrdiff_t>(y) * inner->stride,
                        inner->width * 4,
                        r->pixels.begin() + static_cast<std::ptrdiff_t>(y + m) * r->stride + m * 4);
        return r;
    }
    bool hit(rt::Point local) const override { return fill_.hit(local); }

  private:
    rt::RectArt fill_;
};

// Turned and scaled art redrawn in bands, frame after frame, equals the same stage composed
// whole: what the blocks it reaches were found to be for one placement is not reused for the next.
TEST_F(RendererFixture, TurningArtInBandsMatchesTheWholeStageComposed) {
    auto art = [](double x, double y, double w, double h, std::uint32_t argb) {
        return std::make_shared<rt::Shape>(
            std::make_shared<MarginedArt>(rt::Rect{x, y, w, h}, argb));
    };
    auto board = art(-150, -100, 300, 200, red);
    // Three-quarters opaque, so the board below must still be drawn where the bar crosses it.
    auto bar = art(-200, -10, 400, 20, 0xc00000ff);
    auto tag = art(-30, -10, 60, 20, green);
    board->setPosition(320, 240);
    bar->setPosition(300, 260);
    tag->setPosition(560, 60);
    stage->addChild(rect(0, 0, 640, 480, white));
    stage->addChild(board);
    stage->addChild(bar);
    stage->addChild(tag);
    // Twice the stage, so that a large redraw is drawn in bands (the tag's alone is not).
    Surface s(1280, 960);
    renderInto(s);
    std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"turned", [&] { board->setRotation(10); }},
        {"turned further", [&] { board->setRotation(35); }},
        {"both turned",
         [&] {
             board->setRotation(50);
             bar->setRotation(-20);
         }},
        {"moved while turned", [&] { board->setPosition(250, 200); }},
        {"scaled while turned", [&] { board->setScaleX(1.3); }},
        {"at rest", [] {}},
        {"straight again", [&] { board->setRotation(0); }},
        {"small one turned", [&] { tag->setRotation(30); }},
        {"small one moved", [&] { tag->setPosition(540, 80); }},
        {"small one turned further", [&] { tag->setRotation(75); }},
    };
    for (auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        change();
        // Ticks between frames tell the renderer that time has passed. The step named "at rest"
        // changes nothing else, so it checks the frame in which turned art has stopped moving.
        stage->tick();
        renderInto(s);
        Surface reference(1280, 960);
        rt::Renderer whole;
        // With skipping off, the reference does not depend on the shortcut under test.
        whole.setSkipping(false);
        whole.render(*stage, reference.s);
        EXPECT_TRUE(s.sameAs(reference));
    }
}

// Sparse strokes of translucent ink, as spray or streaks are, over a solid corner: most of its
// blocks are mixed, and most of each mixed block's pixels hold nothing.
class SparseArt : public rt::ArtSource {
  public:
    explicit SparseArt(rt::Rect r) : rect_(r) {}
    rt::Rect bounds() const override { return rect_; }
    std::shared_ptr<const rt::Raster> raster(double scale) const override {
        auto r = std::make_shared<rt::Raster>();
        r->scale = scale;
        r->originX = rect_.x;
        r->originY = rect_.y;
        r->width = static_cast<int>(std::ceil(rect_.width * scale));
        r->height = static_cast<int>(std::ceil(rect_.height * scale));
        r->stride = r->width * 4;
        r->pixels.assign(static_cast<std::size_t>(r->stride) * static_cast<std::size_t>(r->height),
                         0);
        auto put = [&](int x, int y, std::uint32_t p) {
            std::memcpy(r->pixels.data() + static_cast<std::size_t>(y) * r->stride +
                            static_cast<std::size_t>(x) * 4,
                        &p, 4);
        };
        for (int y = 0; y < r->height; ++y)
            for (int x = 0; x < r->width; ++x) {
                if (x < 80 && y < 70)
                    put(x, y, 0xff2040c0);
                else if ((x + 3 * y) % 37 == 0 || (x % 53 == 7 && y % 5 != 0))
                    put(x, y, 0x80402010 + static_cast<std::uint32_t>(x % 16));
            }
        return r;
    }
    bool hit(rt::Point local) const override { return rect_.contains(local); }

  private:
    rt::Rect rect_;
};

// Sparse art moved across the blocks, faded and at rest, over art of every kind, drawn frame
// after frame (in bands on the large target, in one piece on the small one), equals the stage
// drawn whole to the last bit: composing only where it has ink leaves the rest as it was.
TEST_F(RendererFixture, SparseArtComposedWhereItsInkIsEqualsTheWholeStage) {
    for (int scale : {2, 1}) {
        SCOPED_TRACE(scale == 2 ? "in bands" : "in one piece");
        stage = std::make_shared<rt::Stage>();
        rt::Renderer drawn;
        auto spray = std::make_shared<rt::Shape>(
            std::make_shared<SparseArt>(rt::Rect{-200, -150, 400, 300}));
        stage->addChild(rect(0, 0, 640, 480, white));
        stage->addChild(rect(100, 80, 300, 250, 0x8000ff00));
        stage->addChild(spray);
        stage->addChild(rect(420, 300, 100, 100, red));
        spray->setPosition(300, 230);
        const int w = 640 * scale, h = 480 * scale;
        Surface s(w, h);
        drawn.render(*stage, s.s);
        std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"moved off the blocks", [&] { spray->setPosition(313.3, 241.7); }},
            {"moved again", [&] { spray->setPosition(291.6, 222.2); }},
            {"at rest", [] {}},
            {"faded", [&] { spray->setAlpha(0.6); }},
            {"faded and moved", [&] { spray->setPosition(350.5, 260.25); }},
            {"under the top one", [&] { spray->setPosition(400, 330); }},
        };
        for (auto& [name, change] : steps) {
            SCOPED_TRACE(name);
            change();
            stage->tick();
            drawn.render(*stage, s.s);
            Surface reference(w, h);
            rt::Renderer whole;
            whole.setSkipping(false);
            whole.render(*stage, reference.s);
            int differ = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (s.at(x, y) != reference.at(x, y) && differ++ == 0)
                        ADD_FAILURE() << "first difference at " << x << "," << y << std::hex << ": "
                                      << s.at(x, y) << " vs " << reference.at(x, y);
            EXPECT_EQ(differ, 0);
        }
    }
}

// Opaque art at the bottom that covers what is redrawn is copied instead of composed over the
// background; whatever it leaves uncovered still shows the background.
TEST_F(RendererFixture, OpaqueBottomArtReplacesTheBackground) {
    auto back = rect(0, 0, 640, 480, green);
    // Alpha 0x80 of red over green gives red 0x80 and leaves 0x7f of the green, the 0xff807f00
    // expected below. The surface is twice the stage, so pixel 250 is stage point 125, inside the
    // veil's 100..150.
    auto veil = rect(100, 100, 50, 50, 0x80ff0000);
    stage->addChild(back);
    stage->addChild(veil);
    Surface s(1280, 960);
    renderInto(s);
    EXPECT_PIXEL(s, 250, 250, 0xff807f00);
    EXPECT_PIXEL(s, 50, 50, green);
    // Now covers stage x 100..740: pixel 50, at stage x 25, falls back to the white background,
    // while pixel 1270, at 635, stays green.
    back->setX(100);
    renderInto(s);
    EXPECT_PIXEL(s, 50, 50, white);
    EXPECT_PIXEL(s, 250, 250, 0xff807f00);
    EXPECT_PIXEL(s, 1270, 50, green);
    // No longer opaque, so the art has to be blended with the background again: half green over
    // white is 0xff7fff7f.
    back->setAlpha(0.5);
    renderInto(s);
    EXPECT_PIXEL(s, 1270, 50, 0xff7fff7f);
}

TEST_F(RendererFixture, PngAndCaptureRenderTheWholeStage) {
    stage->addChild(rect(0, 0, 320, 480, red));
    auto path = std::filesystem::temp_directory_path() /
                ("mayday-render-test-" + std::to_string(getpid()) + ".png");
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(rt::writePng(*stage, 320, 240, fd));
    ::close(fd);
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 320);
    EXPECT_EQ(cairo_image_surface_get_height(png), 240);
    cairo_surface_destroy(png);
    std::filesystem::remove(path);
    // A file that takes no bytes (a full disk) fails the write.
    fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(rt::writePng(*stage, 320, 240, fd));
    ::close(fd);

    auto raster = rt::captureStage(*stage, 640, 480);
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->width, 640);
    auto px = [&](int x, int y) {
        const auto* p = &raster->pixels[static_cast<std::size_t>(y * raster->stride + x * 4)];
        return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 |
               p[0];
    };
    EXPECT_TRUE(Surface::close(px(100, 100), red));
    EXPECT_TRUE(Surface::close(px(500, 100), white));

    // The capture shown as a half-size picture on another stage.
    auto picture = rt::captureStagePicture(*stage, 1280, 960);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 640);
    auto other = std::make_shared<rt::Stage>();
    auto shown = std::make_shared<rt::Picture>(picture, true);
    shown->setScaleX(0.5);
    shown->setScaleY(0.5);
    other->addChild(shown);
    Surface s(640, 480);
    rt::Renderer r;
    r.render(*other, s.s);
    EXPECT_PIXEL(s, 100, 100, red);
    EXPECT_PIXEL(s, 200, 100, white);
    EXPECT_PIXEL(s, 500, 400, white);
}

std::string pngOf(const std::function<bool(int)>& write) {
    auto path = std::filesystem::temp_directory_path() /
                ("mayday-rows-test-" + std::to_string(getpid()) + ".png");
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    bool ok = write(fd);
    ::close(fd);
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
        std::fclose(f);
    }
    std::filesystem::remove(path);
    return ok ? bytes : std::string();
}

// A screenshot drawn and encoded a band of rows at a time is the file of the whole frame drawn
// at once, byte for byte, whatever the bands' height: turned art at rest, a group's alpha, a
// mask, text, art off the pixel grid, and the bars beside the stage all cross the bands' edges.
TEST_F(RendererFixture, AScreenshotInBandsOfRowsIsTheWholeFramesFile) {
    auto turned = rect(0, 0, 300, 40, blue);
    turned->setPosition(120, 60);
    turned->setRotation(33);
    auto group = std::make_shared<rt::Clip>();
    group->addChild(rect(0, 0, 120, 120, red));
    group->addChild(rect(60, 60, 120, 120, green));
    group->setAlpha(0.6);
    group->setPosition(330, 150);
    auto masked = std::make_shared<rt::Clip>();
    masked->addChild(rect(0, 300, 250, 150, 0xff806020));
    auto mask = rect(40, 320, 90, 90, black);
    masked->setMask(mask);
    auto offGrid = rect(0, 0, 77, 51, 0xc0208080);
    offGrid->setPosition(480.3, 401.7);
    auto text = std::make_shared<rt::TextField>();
    rt::TextFormat f;
    f.size = 30;
    text->setFormat(f);
    text->setFieldSize(400, 50);
    text->setText("Mayday in bands");
    text->setPosition(150, 230);
    for (auto& o : std::vector<std::shared_ptr<rt::DisplayObject>>{turned, group, masked, mask,
                                                                   offGrid, text})
        stage->addChild(o);
    stage->tick();  // the turned art comes to rest

    const int w = 750, h = 480;  // wider than the stage: bars left and right
    std::string whole = pngOf([&](int fd) {
        Surface s(w, h, CAIRO_FORMAT_RGB24);
        rt::Renderer r;
        r.setKeepingRasters(false);
        r.render(*stage, s.s);
        return rt::writePngTo(s.s, fd);
    });
    ASSERT_FALSE(whole.empty());
    for (int rows : {h, 128, 7, 1}) {
        SCOPED_TRACE(rows);
        std::string banded = pngOf([&](int fd) { return rt::writePng(*stage, w, h, fd, rows); });
        EXPECT_TRUE(banded == whole) << banded.size() << " bytes against " << whole.size();
    }
    // A file that takes no bytes fails the write, in bands as whole.
    int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    EXPECT_FALSE(rt::writePng(*stage, w, h, full, 7));
    ::close(full);
}

// Transforms and sizes no screen can show are drawn as far as they show, or not at all, and
// never overflow the renderer's arithmetic or ask for a raster larger than its bound.
TEST_F(RendererFixture, ExtremeTransformsAndSizesDrawWithoutOverflow) {
    struct Extreme {
        const char* name;
        double x, y, scale;
        rt::Rect art;
        // Red where the art, however large, does cover the centre: "huge" spans -1e6 to 3e6 on
        // both axes. White where it is off the stage, too small to see, or has a transform that
        // cannot be drawn.
        std::uint32_t centre;  // the colour at the stage's centre
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Extreme cases[] = {
        {"magnified", 0, 0, 1e5, {0, 0, 20, 20}, red},
        {"huge", -1e6, -1e6, 1, {0, 0, 4e6, 4e6}, red},
        {"endless scale", 0, 0, 1e300, {0, 0, 20, 20}, white},
        {"endless position", 1e300, -1e300, 1, {0, 0, 20, 20}, white},
        {"tiny", 320, 240, 1e-300, {0, 0, 20, 20}, white},
        {"infinite", 0, 0, inf, {0, 0, 20, 20}, white},
        {"not a number", std::nan(""), 0, 1, {0, 0, 20, 20}, white},
    };
    for (auto& c : cases) {
        // Both surfaces have the stage's 4 to 3 shape, at scale 1 and 2, so the centre is at width
        // / 2 and width * 3 / 8: 320,240 and 640,480.
        for (int width : {640, 1280}) {
            auto st = std::make_shared<rt::Stage>();
            auto box = std::make_shared<rt::Clip>();
            box->setPosition(c.x, c.y);
            box->setScaleX(c.scale);
            box->setScaleY(c.scale);
            box->addChild(rect(c.art.x, c.art.y, c.art.width, c.art.height, red));
            box->addChild(rect(c.art.x, c.art.y, c.art.width, c.art.height, red));  // a group
            st->addChild(box);
            Surface s(width, width * 3 / 4);
            rt::Renderer r;
            r.render(*st, s.s);
            EXPECT_PIXEL(s, width / 2, width * 3 / 8, c.centre) << c.name << " at " << width;
            box->setRotation(30);  // transformed rasters too
            // No pixel is checked after the rotation; the render just has to come through with
            // these values.
            r.render(*st, s.s);
        }
    }
}

}  // namespace

namespace {

// Art that counts the rasters asked of it and remembers the last one.
class CountingArt : public rt::ArtSource {
  public:
    explicit CountingArt(rt::Rect r) : fill_(r, 0xff3366aa) {}
    rt::Rect bounds() const override { return fill_.bounds(); }
    std::shared_ptr<const rt::Raster> raster(double scale) const override {
        ++asked;
        auto r = fill_.raster(scale);
        last = r;
        return r;
    }
    bool hit(rt::Point local) const override { return fill_.hit(local); }
    // Mutable because raster() is const and still has to record the request.
    mutable int asked = 0;
    // Weak, so that the art does not keep the raster alive itself: once it has expired, the
    // renderer has let go of it too.
    mutable std::weak_ptr<const rt::Raster> last;

  private:
    rt::RectArt fill_;
};

// Art wholly under opaque art above is neither rasterised nor drawn, and what it held is let go;
// uncovered again, it is drawn as a fresh renderer draws it.
TEST_F(RendererFixture, ArtUnderOpaqueArtIsNotRasterised) {
    auto art = std::make_shared<CountingArt>(rt::Rect{100, 100, 200, 150});
    auto under = std::make_shared<rt::Shape>(art);
    auto cover = rect(0, 0, 640, 480, green);
    auto veil = rect(50, 50, 100, 100, 0x80ff0000);  // not opaque: hides nothing
    stage->addChild(under);
    stage->addChild(veil);
    Surface s(1280, 960);
    renderInto(s);
    // Guards the steps below: the art must have been rasterised and held while visible, or finding
    // it released later would prove nothing.
    EXPECT_GT(art->asked, 0);
    EXPECT_FALSE(art->last.expired());

    struct Step {
        const char* name;
        std::function<void()> change;
        bool rasterised;  // whether the art under is asked for pixels again
    };
    // Each step starts from the state the last one left. Moved to x 130..330, the art is still
    // under the cover, and the cover shifted to x 400 uncovers it again.
    std::vector<Step> steps = {
        {"covered by the whole stage", [&] { stage->addChild(cover); }, false},
        {"moved while covered", [&] { under->setX(30); }, false},
        {"the cover half transparent", [&] { cover->setAlpha(0.5); }, true},
        {"the cover opaque again", [&] { cover->setAlpha(1); }, false},
        {"the cover moved off", [&] { cover->setX(400); }, true},
    };
    for (auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Read anew in each round, since the fresh renderer at the end of the round also asks the
        // art for rasters when it is visible.
        int before = art->asked;
        step.change();
        renderInto(s);
        EXPECT_EQ(art->asked > before, step.rasterised);
        if (!step.rasterised) {
            // Not asking again is not enough: a raster from an earlier frame must be released as
            // well once the art is hidden.
            EXPECT_TRUE(art->last.expired());
        }
        Surface fresh(1280, 960);
        rt::Renderer other;
        other.render(*stage, fresh.s);
        EXPECT_TRUE(s.sameAs(fresh));
    }
}

// Opaque art with a transparent margin down its left side but for a ledge at its top.
class LedgeArt : public rt::ArtSource {
  public:
    rt::Rect bounds() const override { return fill_.bounds(); }
    std::shared_ptr<const rt::Raster> raster(double scale) const override {
        auto r = std::const_pointer_cast<rt::Raster>(fill_.raster(scale));
        int margin = static_cast<int>(20 * r->scale), ledge = static_cast<int>(5 * r->scale);
        for (int y = ledge; y < r->height; ++y)
            std::fill_n(r->pixels.begin() + static_cast<std::ptrdiff_t>(y) * r->stride, margin * 4,
                        0);
        return r;
    }
    bool hit(rt::Point local) const override { return fill_.hit(local); }

  private:
    rt::RectArt fill_{rt::Rect{0, 0, 300, 480}, 0xff208040};
};

// Placed off the target's blocks, opaque art covers every block its solid part spans, though
// the blocks of its own raster there are mixed: what lies wholly under that part is not drawn.
TEST_F(RendererFixture, ArtPlacedOffTheBlocksCoversWhatItsSolidPartHides) {
    auto art = std::make_shared<CountingArt>(rt::Rect{100, 100, 200, 150});
    auto under = std::make_shared<rt::Shape>(art);
    under->setX(-80);  // 6 pixels right of the margin
    auto ledge = std::make_shared<rt::Shape>(std::make_shared<LedgeArt>());
    ledge->setX(-7);  // 14 pixels left of the first block
    stage->addChild(under);
    stage->addChild(ledge);
    Surface s(1280, 960);
    renderInto(s);
    EXPECT_EQ(art->asked, 0);
    // Moved into the margin's column, the art shows there and is drawn.
    under->setX(-95);
    renderInto(s);
    EXPECT_GT(art->asked, 0);
}

// New art that notes, as it is drawn, whether the raster of other art is still held; with a
// `hole` (local units) left transparent; `packed`, it is found without drawing but unpacked
// into new pixels, as art drawn ahead is.
class WatchingArt : public rt::ArtSource {
  public:
    WatchingArt(rt::Rect r, const CountingArt& watched, rt::Rect hole = {}, bool packed = false)
        : fill_(r, 0xff2080c0), watched_(watched), hole_(hole), packed_(packed) {}
    rt::Rect bounds() const override { return fill_.bounds(); }
    std::shared_ptr<const rt::Raster> raster(double scale) const override {
        ++asked;
        heldWhenDrawn = !watched_.last.expired();
        auto r = std::const_pointer_cast<rt::Raster>(fill_.raster(scale));
        auto px = [&](double v, double o) { return static_cast<int>((v - o) * r->scale); };
        for (int y = std::max(0, px(hole_.y, r->originY));
             y < std::min(r->height, px(hole_.bottom(), r->originY)); ++y) {
            int x0 = std::max(0, px(hole_.x, r->originX));
            int x1 = std::min(r->width, px(hole_.right(), r->originX));
            if (x1 > x0)
                std::fill_n(r->pixels.begin() + static_cast<std::ptrdiff_t>(y) * r->stride + x0 * 4,
                            (x1 - x0) * 4, 0);
        }
        return r;
    }
    bool hasRaster(double) const override { return packed_ && asked == 0; }
    bool holdsPixels(double) const override { return false; }
    bool hit(rt::Point local) const override { return fill_.hit(local); }
    mutable int asked = 0;
    mutable bool heldWhenDrawn = false;

  private:
    rt::RectArt fill_;
    const CountingArt& watched_;
    rt::Rect hole_;
    bool packed_;
};

// New opaque art drawn over old art (the next set of a scene over the last) is drawn once the
// rasters of what lies wholly under it are let go, so that both sets never take their memory
// at once; old art that still shows through is drawn again, the picture as a fresh renderer's.
TEST_F(RendererFixture, ArtUnderNewOpaqueArtIsLetGoBeforeTheNewIsDrawn) {
    struct Case {
        const char* name;
        rt::Rect over;
        rt::Rect hole;
        bool letGo;           // the old raster let go before the new art is drawn
        bool drawnAgain;      // the old art asked for pixels again in that frame
        bool packed = false;  // the new art was drawn ahead and waits packed
    };
    std::vector<Case> cases = {
        {"over the whole stage", {0, 0, 640, 480}, {}, true, false},
        {"over the whole stage but a window onto it",
         {0, 0, 640, 480},
         {150, 120, 40, 40},
         true,
         true},
        {"beside it", {400, 0, 240, 480}, {}, false, false},
        {"drawn ahead, over the whole stage", {0, 0, 640, 480}, {}, true, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage = std::make_shared<rt::Stage>();
        rt::Renderer fresh;
        auto old = std::make_shared<CountingArt>(rt::Rect{100, 100, 200, 150});
        stage->addChild(std::make_shared<rt::Shape>(old));
        Surface s(1280, 960);
        fresh.render(*stage, s.s);
        ASSERT_FALSE(old->last.expired());
        int before = old->asked;
        auto art = std::make_shared<WatchingArt>(c.over, *old, c.hole, c.packed);
        stage->addChild(std::make_shared<rt::Shape>(art));
        fresh.render(*stage, s.s);
        ASSERT_GT(art->asked, 0);
        EXPECT_EQ(art->heldWhenDrawn, !c.letGo);
        EXPECT_EQ(old->asked > before, c.drawnAgain);
        EXPECT_EQ(old->last.expired(), c.letGo && !c.drawnAgain);
        Surface whole(1280, 960);
        rt::Renderer other;
        other.render(*stage, whole.s);
        EXPECT_TRUE(s.sameAs(whole));
    }
}

}  // namespace
