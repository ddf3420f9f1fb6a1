/*
 * Checks how a raster is cut down to its inked part by comparing the cut with the whole at every
 * source pixel. Test rasters are boxes of opaque grey on a transparent ground, and both are read
 * back by local coordinates, so a wrongly moved origin shows as a mismatch. The expected sizes
 * also pin down when the raster stays whole.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "display/ArtSource.h"

namespace {

struct Box {
    int x, y, width, height;
};

// A raster of `w` x `h` pixels at `scale`, its origin at (ox, oy), inked (opaque grey) where
// `ink` says; the rest transparent.
std::shared_ptr<rt::Raster> rasterWith(int w, int h, double scale, double ox, double oy,
                                       const std::vector<Box>& ink) {
    auto r = std::make_shared<rt::Raster>();
    r->width = w;
    r->height = h;
    r->stride = w * 4;
    r->scale = scale;
    r->originX = ox;
    r->originY = oy;
    r->pixels.assign(static_cast<std::size_t>(r->stride * h), 0);
    for (auto& p : ink)
        for (int y = p.y; y < p.y + p.height; ++y)
            for (int x = p.x; x < p.x + p.width; ++x) {
                std::uint32_t grey = 0xff808080u;
                std::memcpy(&r->pixels[static_cast<std::size_t>(y * r->stride + x * 4)], &grey, 4);
            }
    return r;
}

std::uint32_t wordAt(const rt::Raster& r, rt::Point local) {
    double fx = (local.x - r.originX) * r.scale, fy = (local.y - r.originY) * r.scale;
    // Outside the pixels counts as transparent, so a cropped raster can be compared where it has
    // none left. Negatives are caught before the casts, since -0.5 would truncate to 0 and read
    // the first column.
    if (fx < 0 || fy < 0 || fx >= r.width || fy >= r.height) return 0;
    std::uint32_t p;
    std::memcpy(&p,
                &r.pixels[static_cast<std::size_t>(static_cast<int>(fy) * r.stride +
                                                   static_cast<int>(fx) * 4)],
                4);
    return p;
}

TEST(CropToInk, KeepsEveryPixelAndTheAreaItStandsFor) {
    struct Case {
        std::string name;
        std::vector<Box> ink;
        int width, height;  // of the raster kept
    };
    // The kept size is the box around the ink plus two pixels a side, clipped to the raster: x
    // 40..50 gives 14, y 30..35 gives 9. The far spots would need 92 x 72, about 83% of 100 x 80,
    // so nothing is cut; the nearer ones need 62 x 42, about a third.
    const std::vector<Case> cases = {
        {"a small spot in the middle", {{40, 30, 10, 5}}, 14, 9},
        {"spots far apart: the box around them saves too little",
         {{5, 5, 2, 2}, {90, 70, 3, 3}},
         100,
         80},
        {"spots apart keep the box around them", {{5, 5, 2, 2}, {60, 40, 3, 3}}, 62, 42},
        {"ink against the edge has no margin there", {{0, 0, 10, 10}}, 12, 12},
        {"no ink at all is one empty pixel", {}, 1, 1},
        {"ink nearly everywhere is kept whole", {{2, 2, 96, 76}}, 100, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto whole = rasterWith(100, 80, 2, -10, 5, c.ink);
        auto kept = rt::cropToInk(whole);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->width, c.width);
        EXPECT_EQ(kept->height, c.height);
        EXPECT_EQ(kept->scale, whole->scale);
        // It still stands for the whole area, so that it is not drawn again to cover it.
        EXPECT_EQ(kept->area(), whole->area());
        for (int py = 0; py < 80; ++py)
            for (int px = 0; px < 100; ++px) {
                // Half a pixel is added to sample centres, away from rounding at the borders: px 0
                // is local x -9.75, which maps back to 0.5 and so to column 0.
                rt::Point at{-10 + (px + 0.5) / 2, 5 + (py + 0.5) / 2};
                ASSERT_EQ(wordAt(*kept, at), wordAt(*whole, at)) << "at pixel " << px << "," << py;
                ASSERT_EQ(kept->alphaAt(at), whole->alphaAt(at));
            }
    }
}

TEST(CropToInk, EmptyAndCroppedRastersComeBackAsTheyAre) {
    auto empty = std::make_shared<rt::Raster>();
    EXPECT_EQ(rt::cropToInk(empty), empty);
    EXPECT_EQ(rt::cropToInk(nullptr), nullptr);
    auto once = rt::cropToInk(rasterWith(64, 64, 1, 0, 0, {{10, 10, 4, 4}}));
    EXPECT_EQ(rt::cropToInk(once), once);
    EXPECT_EQ(once->area(), (rt::Rect{0, 0, 64, 64}));
}

}  // namespace
