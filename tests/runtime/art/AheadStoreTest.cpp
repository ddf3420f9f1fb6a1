#include "art/AheadStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A packed raster of `noisyPixels` pixels that do not pack (a literal run of them).
rt::PackedRaster packedOf(int noisyPixels) {
    rt::Raster r;
    r.width = noisyPixels;
    r.height = 1;
    r.stride = noisyPixels * 4;
    r.pixels.resize(static_cast<std::size_t>(r.stride));
    for (int x = 0; x < noisyPixels; ++x) r.pixels[static_cast<std::size_t>(x) * 4] = x % 2 + 1;
    return rt::PackedRaster::pack(r);
}

// The store holds to its budget: a raster too large for it is refused and pushes out nothing;
// one more that does not fit pushes out the least recently kept or found first.
TEST(AheadStore, KeepsWithinItsBudgetLeastRecentlyUsedFirst) {
    const std::size_t one = packedOf(100).bytes();
    rt::AheadStore store(3 * one);
    EXPECT_TRUE(store.put(1, 1.0, packedOf(100)));
    EXPECT_TRUE(store.put(2, 1.0, packedOf(100)));
    EXPECT_TRUE(store.put(3, 1.0, packedOf(100)));
    EXPECT_FALSE(store.put(4, 1.0, packedOf(400))) << "larger than the whole budget";
    EXPECT_EQ(store.count(), 3u);
    EXPECT_EQ(store.find(1, 1.0), one);  // now the most recent
    EXPECT_TRUE(store.put(5, 1.0, packedOf(100)));
    EXPECT_LE(store.bytes(), store.budget());
    EXPECT_EQ(store.find(2, 1.0), 0u) << "the least recently used went";
    EXPECT_EQ(store.find(1, 1.0), one);
    EXPECT_EQ(store.find(3, 1.0), one);
    EXPECT_TRUE(store.put(6, 2.0, packedOf(200)));
    EXPECT_LE(store.bytes(), store.budget());
    EXPECT_EQ(store.count(), 2u);
}

// A raster leaves when it is taken (shown) or when its art goes, every scale of it.
TEST(AheadStore, TakenOrDroppedRastersLeave) {
    rt::AheadStore store;
    store.put(1, 1.0, packedOf(10));
    store.put(1, 2.0, packedOf(10));
    store.put(2, 1.0, packedOf(10));
    auto taken = store.take(2, 1.0);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->rasterBytes(), 40u);
    EXPECT_FALSE(store.take(2, 1.0));
    EXPECT_EQ(store.bytes(), 2 * packedOf(10).bytes());
    store.drop(1);
    EXPECT_EQ(store.count(), 0u);
    EXPECT_EQ(store.bytes(), 0u);
}

}  // namespace
