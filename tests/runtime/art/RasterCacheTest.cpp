#include "art/RasterCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr std::size_t kUnit = 1000;  // bytes of one test raster

std::shared_ptr<const rt::Raster> rasterOf(std::size_t units) {
    auto r = std::make_shared<rt::Raster>();
    r->width = static_cast<int>(units * kUnit / 4);
    r->height = 1;
    r->stride = r->width * 4;
    r->pixels.assign(units * kUnit, 0);
    return r;
}

// What the cache keeps when rasters that others hold share it with rasters that only it holds:
// letting go of a raster in use frees nothing, so those only the cache holds go first, and the
// memory of rasters in use counts against the budget whether or not they are still counted.
TEST(RasterCache, RastersOnlyTheCacheHoldsGoBeforeThoseInUse) {
    struct Case {
        const char* what;
        std::vector<bool> held;         // per raster of one unit, inserted in this order
        std::size_t budget;             // units
        std::vector<bool> stillCached;  // found after the last insert
    };
    const Case cases[] = {
        {"the oldest raster in use outlives newer ones nobody holds",
         {true, false, false, false},
         3,
         {true, false, true, true}},
        {"nothing held: least recently used first",
         {false, false, false, false},
         3,
         {false, true, true, true}},
        {"more in use than the budget: nothing besides is kept",
         {true, true, true, false, false},
         3,
         {true, true, true, false, false}},
        {"within the budget: everything stays", {true, false, true}, 3, {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::RasterCache cache(c.budget * kUnit);
        std::vector<std::shared_ptr<const rt::Raster>> holders;
        std::vector<const rt::Raster*> made;
        for (std::size_t i = 0; i < c.held.size(); ++i) {
            auto r = rasterOf(1);
            made.push_back(r.get());
            if (c.held[i]) holders.push_back(r);
            cache.insert(i + 1, 1, std::move(r));
        }
        for (std::size_t i = 0; i < c.held.size(); ++i) {
            auto found = cache.find(i + 1, 1);
            EXPECT_EQ(found != nullptr, c.stillCached[i]) << "raster " << i;
            if (found) {
                EXPECT_EQ(found.get(), made[i]) << "raster " << i;
            }
        }
        EXPECT_LE(cache.bytes(), c.budget * kUnit);
    }
}

// A raster pushed out while in use still takes its memory: what fits besides it is less.
TEST(RasterCache, PushedOutRastersInUseCountAgainstTheBudget) {
    rt::RasterCache cache(4 * kUnit);
    auto big = rasterOf(3);
    cache.insert(1, 1, big);
    cache.setBudget(2 * kUnit);  // pushed out, still found while held
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_EQ(cache.find(1, 1), big);
    cache.setBudget(4 * kUnit);
    cache.insert(2, 1, rasterOf(1));
    cache.insert(3, 1, rasterOf(1));  // 3 in use + 2 cached: over 4, the older one goes
    EXPECT_EQ(cache.find(2, 1), nullptr);
    EXPECT_NE(cache.find(3, 1), nullptr);
    big.reset();  // no longer in use: the room is there again
    EXPECT_EQ(cache.find(1, 1), nullptr);
    cache.insert(4, 1, rasterOf(1));
    cache.insert(5, 1, rasterOf(1));
    EXPECT_NE(cache.find(3, 1), nullptr);
    EXPECT_NE(cache.find(4, 1), nullptr);
    EXPECT_NE(cache.find(5, 1), nullptr);
    EXPECT_EQ(cache.bytes(), 3 * kUnit);
}

// Room is made before new pixels are drawn: what only the cache holds goes, least recently used
// first, and rasters in use stay whatever the room asked for.
TEST(RasterCache, MakingRoomLetsGoOfWhatOnlyTheCacheHolds) {
    rt::RasterCache cache(3 * kUnit);
    auto held = rasterOf(1);
    cache.insert(1, 1, held);
    cache.insert(2, 1, rasterOf(1));
    cache.insert(3, 1, rasterOf(1));
    cache.makeRoom(kUnit);
    EXPECT_EQ(cache.find(2, 1), nullptr);
    EXPECT_NE(cache.find(3, 1), nullptr);
    cache.makeRoom(0);  // it fits: nothing goes
    EXPECT_NE(cache.find(3, 1), nullptr);
    cache.makeRoom(5 * kUnit);
    EXPECT_EQ(cache.find(3, 1), nullptr);
    EXPECT_EQ(cache.find(1, 1), held);
    EXPECT_EQ(cache.bytes(), kUnit);
}

}  // namespace

// The budget follows the frame's pixels past 1920 x 1440, never below the default nor above
// the largest.
TEST(RasterCache, TheBudgetForAFrameGrowsWithItsPixels) {
    const std::size_t base = rt::RasterCache::kDefaultBudget;
    struct Case {
        int width, height;
        std::size_t budget;
    };
    const Case cases[] = {
        {0, 0, base},
        {-5, 100, base},
        {640, 480, base},
        {1920, 1440, base},
        {2880, 1440, base * 3 / 2},
        {3840, 2880, base * 4},
        {100000, 100000, rt::RasterCache::kLargestBudget},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::RasterCache::budgetForFrame(c.width, c.height), c.budget)
            << c.width << " x " << c.height;
}
