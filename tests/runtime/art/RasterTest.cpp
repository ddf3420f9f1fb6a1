/*
 * Checks the rasters drawn from a library's art: their size, origin, colours and bounds, the
 * zeroed buffers they are kept in, and how the cache holds them. Most tests build a symbol from
 * the fixture art into a display tree, gather its art with artOf, ask for a raster at some scale
 * and read it back with pixel. The art of one library shares that library's cache and budget. A
 * raster the test still holds can be found again after being pushed out, so when a pointer is held
 * or reset matters.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "art/Library.h"
#include "display/Shape.h"

namespace {

const std::filesystem::path kArt = std::filesystem::path(MAYDAY_FIXTURES) / "art";

// The art of every shape in a tree, in drawing order.
std::vector<std::shared_ptr<const rt::ArtSource>> artOf(const rt::DisplayObject& o) {
    std::vector<std::shared_ptr<const rt::ArtSource>> out;
    // Held in a std::function so that the lambda can call itself. A shape is added before the
    // children of its container are walked further, and a shape without art would still take a
    // place, so indexes into the result count shapes.
    std::function<void(const rt::DisplayObject&)> walk = [&](const rt::DisplayObject& d) {
        if (auto* s = dynamic_cast<const rt::Shape*>(&d)) out.push_back(s->art());
        if (auto* c = dynamic_cast<const rt::Container*>(&d))
            for (auto& k : c->children()) walk(*k);
    };
    walk(o);
    return out;
}

// Premultiplied ARGB32 in memory order: blue, green, red, alpha.
std::array<int, 4> pixel(const rt::Raster& r, rt::Point local) {
    // From the owner's units to a column: the door's leaf at scale 2 starts at x = -20, so x = 0
    // gives (0 + 20) * 2 = 40. Nothing here checks the range, so the point must lie inside the
    // raster.
    int px = static_cast<int>((local.x - r.originX) * r.scale);
    int py = static_cast<int>((local.y - r.originY) * r.scale);
    const auto* p = &r.pixels[static_cast<std::size_t>(py * r.stride + px * 4)];
    return {p[0], p[1], p[2], p[3]};
}

// Each test gets a fixture of its own, so a cache budget or display scale set in one test is set
// on that test's library.
struct RasterFixture : ::testing::Test {
    rt::Library lib;
    void SetUp() override { lib.load(kArt); }
};

TEST_F(RasterFixture, RastersAreInTheOwnersSpaceAndScale) {
    auto door = lib.build("Door");
    auto arts = artOf(*door);
    // Stops the test here when art is missing, since the first two entries are read next.
    ASSERT_GE(arts.size(), 2u);
    const auto& backdrop = arts[0];
    const auto& leaf = arts[1];  // inside the leaf, moved to (100, 50)

    auto one = backdrop->raster(1), two = backdrop->raster(2);
    EXPECT_EQ(one->width, 200);
    EXPECT_EQ(one->height, 100);
    EXPECT_EQ(two->width, 400);
    EXPECT_EQ(two->height, 200);
    EXPECT_EQ(pixel(*two, {10, 10}), (std::array<int, 4>{0x40, 0x30, 0x20, 0xff}));

    // At scale 2 the 80 x 160 pixels are 40 x 80 units, from (-20, -40) to (20, 40). The point
    // (-21, 0) is one unit past the left edge, so its alpha is 0.
    auto l = leaf->raster(2);
    EXPECT_DOUBLE_EQ(l->originX, -20);
    EXPECT_DOUBLE_EQ(l->originY, -40);
    EXPECT_EQ(l->width, 80);
    EXPECT_EQ(l->height, 160);
    EXPECT_EQ(pixel(*l, {0, 0}), (std::array<int, 4>{0x40, 0x60, 0x80, 0xff}));
    EXPECT_EQ(l->alphaAt({-21, 0}), 0);

    EXPECT_EQ(backdrop->raster(1), one);  // cached
}

TEST_F(RasterFixture, BoundsAreTheDrawnExtent) {
    auto quirks = lib.build("Quirks");
    auto c = std::dynamic_pointer_cast<rt::Container>(quirks);
    ASSERT_EQ(c->numChildren(), 3);
    // Compares edges, not sizes: {0, -5, 20, 10} must end at right 20 and bottom 5.
    auto near = [](rt::Rect got, rt::Rect want, double tol) {
        EXPECT_NEAR(got.x, want.x, tol);
        EXPECT_NEAR(got.y, want.y, tol);
        EXPECT_NEAR(got.right(), want.right(), tol);
        EXPECT_NEAR(got.bottom(), want.bottom(), tol);
    };
    near(c->getChildAt(0)->localBounds(), {10, 10, 20, 10}, 1e-6);  // with opacity
    auto turned = c->getChildAt(1);
    EXPECT_EQ(turned->name(), "turned");
    EXPECT_NEAR(turned->rotation(), 45, 1e-9);
    near(turned->localBounds(), {0, -5, 20, 10}, 1);               // in its own, turned space
    near(c->getChildAt(2)->localBounds(), {-40, -40, 40, 20}, 1);  // clipped to the left half
}

// Pixels are not written when sized, yet start transparent, in the heap's reused memory (small
// buffers) as in fresh pages (large ones), after buffers full of ink were let go.
TEST(PixelBytes, SizedBuffersStartTransparent) {
    for (std::size_t size : {std::size_t{4096}, std::size_t{8} << 20}) {
        for (int round = 0; round < 3; ++round) {
            rt::PixelBytes inked(size, 0xff);
            inked.clear();
            inked.shrink_to_fit();
        }
        rt::PixelBytes fresh;
        fresh.resize(size);
        EXPECT_EQ(std::count(fresh.begin(), fresh.end(), 0), static_cast<std::ptrdiff_t>(size))
            << size;
    }
}

TEST_F(RasterFixture, CacheStaysWithinItsBudget) {
    std::vector<std::shared_ptr<const rt::ArtSource>> arts;
    for (auto name : {"Door", "Target", "Panel"})
        for (auto& a : artOf(*lib.build(name))) arts.push_back(a);
    auto first = arts[0]->raster(1);
    // A copy of the bytes, so that the raster itself can be let go. Were it still held, the cache
    // could hand the same one back and the last comparison would prove nothing.
    rt::PixelBytes firstPixels = first->pixels;
    first.reset();

    // 153,600 bytes: a 200 x 100 raster takes 80,000 and fits, while the same art at scale 2 takes
    // 320,000, more than the whole budget.
    const std::size_t budget = 150 * 1024;
    lib.setCacheBudget(budget);
    EXPECT_LE(lib.cachedBytes(), budget);
    for (double scale : {1.0, 1.5, 2.0, 1.0})
        for (auto& a : arts) {
            a->raster(scale);
            EXPECT_LE(lib.cachedBytes(), budget);
        }
    // A cache that kept nothing would pass the checks above, so this asks that something stayed.
    EXPECT_GT(lib.cachedBytes(), 0u);
    // Pushed out and drawn again, the same pixels.
    EXPECT_EQ(arts[0]->raster(1)->pixels, firstPixels);

    lib.clearCache();
    EXPECT_EQ(lib.cachedBytes(), 0u);
}

// A raster pushed out of the cache while someone still draws it is found again, not drawn a
// second time; once nobody holds it, it is drawn anew.
TEST_F(RasterFixture, PushedOutRastersInUseAreFoundAgain) {
    std::vector<std::shared_ptr<const rt::ArtSource>> arts;
    for (auto name : {"Door", "Target", "Panel"})
        for (auto& a : artOf(*lib.build(name))) arts.push_back(a);
    lib.setCacheBudget(1);  // nothing stays
    auto held = arts[0]->raster(1);
    EXPECT_EQ(lib.cachedBytes(), 0u);
    for (auto& a : arts) a->raster(1);
    EXPECT_EQ(arts[0]->raster(1), held);
    rt::PixelBytes pixels = held->pixels;
    held.reset();
    // Compares pixels, not pointers, as a new raster may land at the freed address.
    EXPECT_EQ(arts[0]->raster(1)->pixels, pixels);
    // Cleared, the cache forgets even rasters still in use.
    lib.setCacheBudget(64u << 20);
    // Held across the clearing so that its address cannot be reused: a different pointer then
    // means a new raster.
    auto kept = arts[1]->raster(2);
    lib.clearCache();
    EXPECT_NE(arts[1]->raster(2), kept);
}

TEST_F(RasterFixture, HitTestsReadTheDisplayScale) {
    lib.setDisplayScale(2);
    auto target = lib.build("Target");
    auto outer = std::dynamic_pointer_cast<rt::Container>(target)->child<rt::Container>("outer");
    auto ring = outer->child<rt::Container>("ring");
    // Empties the cache so that the bytes counted below come from the two hit tests alone.
    lib.clearCache();
    EXPECT_TRUE(ring->hitTestPoint(21, 21));
    EXPECT_FALSE(ring->hitTestPoint(50, 50));
    EXPECT_EQ(lib.cachedBytes(), 120u * 120u * 4u);  // the ring only, at scale 2
}

TEST_F(RasterFixture, PicturesAreTheWholeFileAtItsSize) {
    auto badge = lib.createPicture("Badge");
    ASSERT_TRUE(badge);
    EXPECT_DOUBLE_EQ(badge->width(), 40);
    EXPECT_DOUBLE_EQ(badge->height(), 20);
    auto r = badge->art()->raster(2);
    EXPECT_EQ(r->width, 80);
    EXPECT_EQ(r->height, 40);
    EXPECT_EQ(pixel(*r, {39, 19}), (std::array<int, 4>{0, 0xff, 0, 0xff}));
    EXPECT_EQ(lib.createPicture("Badge"), badge);
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::Picture>(lib.build("Badge")));
    EXPECT_THROW(lib.createPicture("Door"), rt::ArtError);
}

TEST(RasterPng, PngPicturesKeepTheirPixelSize) {
    auto dir =
        std::filesystem::temp_directory_path() /
        ("mayday-art-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, (dir / "dot.png").c_str());
    cairo_surface_destroy(s);
    // The temporary stream closes at the end of this statement, so the manifest is fully written
    // before the library loads it.
    std::ofstream(dir / "manifest.toml")
        << "[symbols]\nDot = { kind = \"picture\", file = \"dot.png\" }\n";

    rt::Library lib;
    lib.load(dir);
    auto dot = lib.createPicture("Dot");
    EXPECT_DOUBLE_EQ(dot->width(), 3);
    EXPECT_DOUBLE_EQ(dot->height(), 2);
    auto r = dot->art()->raster(2);
    EXPECT_EQ(r->width, 6);
    EXPECT_EQ(r->height, 4);
    EXPECT_EQ(pixel(*r, {2.5, 1.5}), (std::array<int, 4>{0xff, 0, 0, 0xff}));
    std::filesystem::remove_all(dir);
}

}  // namespace
