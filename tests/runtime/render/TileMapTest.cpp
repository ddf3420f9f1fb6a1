#include "render/TileMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "display/ArtSource.h"

namespace {

using rt::TileMap;
constexpr int T = TileMap::kSide;

// What each block of the test rasters holds, by its place.
TileMap::Kind kindAt(int column, int row) {
    return static_cast<TileMap::Kind>((column * 7 + row * 5) % 3);
}

// A raster whose blocks hold what kindAt says: no ink, opaque throughout, or opaque but for the
// block's last pixel (the last one inside the raster, for blocks cut by its edge).
rt::Raster patterned(int width, int height) {
    rt::Raster r;
    r.width = width;
    r.height = height;
    r.stride = width * 4 + 8;  // rows padded, as cairo's may be
    r.pixels.assign(static_cast<std::size_t>(r.stride) * static_cast<std::size_t>(height), 0);
    auto put = [&](int x, int y, std::uint32_t p) {
        std::memcpy(r.pixels.data() + static_cast<std::size_t>(y) * r.stride +
                        static_cast<std::size_t>(x) * 4,
                    &p, 4);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (kindAt(x / T, y / T) != TileMap::Empty) put(x, y, 0xff336699);
    for (int row = 0; row * T < height; ++row)
        for (int c = 0; c * T < width; ++c)
            if (kindAt(c, row) == TileMap::Mixed)
                put(std::min(width, (c + 1) * T) - 1, std::min(height, (row + 1) * T) - 1,
                    0x80102030);
    return r;
}

// A raster of unpadded rows, every byte `byte`.
rt::Raster filled(int width, int height, std::uint8_t byte) {
    rt::Raster r;
    r.width = width;
    r.height = height;
    r.stride = width * 4;
    r.pixels.assign(static_cast<std::size_t>(r.stride) * static_cast<std::size_t>(height), byte);
    return r;
}

// Runs the jobs last first, one at a time: a strip must not depend on the ones before it.
void backwards(int count, const std::function<void(int)>& job) {
    for (int i = count; i-- > 0;) job(i);
}

// A large raster is measured in strips of block rows when given a runner: the same map as on one
// thread, whatever strip a row falls in and however the raster's edge cuts its last blocks.
TEST(TileMap, MeasuredInStripsOrWholeItFindsEveryBlockAsItIs) {
    struct Case {
        const char* name;
        int width, height;
    };
    for (Case c : {Case{"whole blocks", 32 * 40, 32 * 35}, Case{"cut blocks", 1217, 1003},
                   Case{"below the size for strips", 300, 200}}) {
        SCOPED_TRACE(c.name);
        rt::Raster r = patterned(c.width, c.height);
        for (bool strips : {false, true}) {
            SCOPED_TRACE(strips ? "in strips" : "on one thread");
            TileMap map(r, strips ? TileMap::Runner(backwards) : TileMap::Runner());
            ASSERT_EQ(map.columns(), (c.width + T - 1) / T);
            ASSERT_EQ(map.rows(), (c.height + T - 1) / T);
            int wrong = 0;
            for (int row = 0; row < map.rows(); ++row)
                for (int col = 0; col < map.columns(); ++col)
                    if (map.at(col, row) != kindAt(col, row)) ++wrong;
            EXPECT_EQ(wrong, 0);
            EXPECT_FALSE(map.opaque());
            // The opaque blocks reach every side of the pattern.
            EXPECT_EQ(map.opaqueColumn0(), 0);
            EXPECT_EQ(map.opaqueRow0(), 0);
            EXPECT_EQ(map.opaqueColumn1(), map.columns());
            EXPECT_EQ(map.opaqueRow1(), map.rows());
        }
    }
}

// The box of opaque blocks: none in art without an opaque block, the blocks themselves otherwise.
TEST(TileMap, OpaqueBlocksAreBoxed) {
    rt::Raster r = filled(5 * T, 4 * T, 0);
    TileMap empty(r);
    EXPECT_EQ(empty.opaqueColumn1(), 0);
    EXPECT_EQ(empty.opaqueRow1(), 0);
    EXPECT_EQ(empty.over(0, 0, r.width, r.height), TileMap::Empty);
    // Blocks (1, 2) and (3, 1) opaque, a faint pixel in block (4, 3).
    for (auto [bc, br] : {std::pair{1, 2}, std::pair{3, 1}})
        for (int y = br * T; y < (br + 1) * T; ++y)
            std::fill_n(r.pixels.begin() + static_cast<std::ptrdiff_t>(y) * r.stride + bc * T * 4,
                        T * 4, 0xff);
    r.pixels[static_cast<std::size_t>(3 * T + 5) * r.stride + (4 * T + 5) * 4 + 3] = 1;
    TileMap map(r);
    EXPECT_EQ(map.opaqueColumn0(), 1);
    EXPECT_EQ(map.opaqueColumn1(), 4);
    EXPECT_EQ(map.opaqueRow0(), 1);
    EXPECT_EQ(map.opaqueRow1(), 3);
    EXPECT_EQ(map.at(4, 3), TileMap::Mixed);
    EXPECT_EQ(map.over(T, 2 * T, 2 * T, 3 * T), TileMap::Opaque);
    EXPECT_EQ(map.over(T, 2 * T, 2 * T + 1, 3 * T), TileMap::Mixed);
    EXPECT_EQ(map.over(-1, 2 * T, T, 3 * T), TileMap::Empty);
}

// Opaque stops where a rectangle meets a pixel that is not opaque, not at the edge of the mixed
// block that holds it: art whose solid part starts inside a block covers the pixels after it.
TEST(TileMap, AMixedBlockIsOpaqueWhereItsPixelsAre) {
    rt::Raster r = filled(3 * T, 2 * T, 0xff);
    auto clear = [&](int x, int y) {
        std::fill_n(r.pixels.begin() + static_cast<std::ptrdiff_t>(y) * r.stride + x * 4, 4, 0);
    };
    // Transparent left of x = 40 below the first row; one clear pixel at (70, 40).
    for (int y = 1; y < r.height; ++y)
        for (int x = 0; x < 40; ++x) clear(x, y);
    clear(70, 40);
    TileMap map(r);
    EXPECT_EQ(map.at(0, 0), TileMap::Mixed);
    EXPECT_EQ(map.at(0, 1), TileMap::Empty);
    EXPECT_EQ(map.at(1, 0), TileMap::Mixed);
    struct Case {
        int x0, y0, x1, y1;
        TileMap::Kind kind;
    };
    for (Case c : {Case{40, 0, 72, 32, TileMap::Opaque}, Case{39, 0, 71, 32, TileMap::Mixed},
                   Case{0, 0, 96, 1, TileMap::Opaque}, Case{0, 0, 96, 2, TileMap::Mixed},
                   Case{64, 32, 96, 64, TileMap::Mixed}, Case{71, 32, 96, 64, TileMap::Opaque},
                   Case{64, 41, 96, 64, TileMap::Opaque}, Case{0, 32, 32, 64, TileMap::Empty},
                   Case{40, 32, 73, 64, TileMap::Mixed}})
        EXPECT_EQ(map.over(c.x0, c.y0, c.x1, c.y1), c.kind)
            << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    // Block (0, 1) is clear throughout; block (0, 0) has its opaque first row.
    EXPECT_EQ(map.opaqueColumn0(), 0);
    EXPECT_EQ(map.opaqueRow1(), 2);
}

// The ink of a rectangle: a box per block with ink there, bounding the block's pixels that are
// not clear (opaque ones included) and cut to the rectangle and the raster.
TEST(TileMap, InkIsBoxedPerBlockWithinTheRectangleAsked) {
    rt::Raster r = filled(3 * T, 2 * T + 10, 0);
    auto put = [&](int x, int y, std::uint8_t alpha) {
        std::fill_n(r.pixels.begin() + static_cast<std::ptrdiff_t>(y) * r.stride + x * 4, 4, alpha);
    };
    // Block (0, 0): two faint pixels; block (1, 0) opaque throughout; block (2, 2) one pixel in
    // its last row, cut by the raster's edge; the rest clear.
    put(3, 5, 1);
    put(20, 9, 0x80);
    for (int y = 0; y < T; ++y)
        for (int x = T; x < 2 * T; ++x) put(x, y, 0xff);
    put(2 * T + 31, 2 * T + 9, 0x40);
    TileMap map(r);
    EXPECT_EQ(map.at(2, 2), TileMap::Mixed);
    struct Box {
        int x0, y0, x1, y1;
        bool operator==(const Box&) const = default;
    };
    struct Case {
        const char* name;
        Box asked;
        std::vector<Box> ink;
    };
    for (const Case& c : {
             Case{"everything",
                  {0, 0, 3 * T, 3 * T},
                  {{3, 5, 21, 10}, {T, 0, 2 * T, T}, {2 * T + 31, 2 * T + 9, 3 * T, 2 * T + 10}}},
             Case{"cut through the faint pixels",
                  {4, 0, 2 * T, 8},
                  {{4, 5, 21, 8}, {T, 0, 2 * T, 8}}},
             Case{"beyond the raster", {-9, -9, 2, 2}, {}},
             Case{"only clear blocks", {0, T, 2 * T, 2 * T + 10}, {}},
             Case{"the edge pixel alone",
                  {3 * T - 1, 2 * T + 9, 4 * T, 4 * T},
                  {{3 * T - 1, 2 * T + 9, 3 * T, 2 * T + 10}}},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<Box> found;
        map.forInk(c.asked.x0, c.asked.y0, c.asked.x1, c.asked.y1,
                   [&](int x0, int y0, int x1, int y1) {
                       found.push_back({x0, y0, x1, y1});
                   });
        EXPECT_TRUE(found == c.ink) << found.size() << " boxes";
    }
}

}  // namespace
