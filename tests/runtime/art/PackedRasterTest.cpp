#include "art/PackedRaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "art/Library.h"
#include "display/Container.h"
#include "display/Shape.h"
#include "thread/BandPool.h"

namespace {

// A raster of `w` x `h` whose pixel (x, y) is `px(x, y)`, rows `pad` bytes longer than the
// pixels (cairo's rows are, for some widths and formats).
std::shared_ptr<rt::Raster> rasterOf(int w, int h, const std::function<std::uint32_t(int, int)>& px,
                                     int pad = 0) {
    auto r = std::make_shared<rt::Raster>();
    r->width = w;
    r->height = h;
    r->stride = w * 4 + pad;
    r->originX = -3.5;
    r->originY = 12.25;
    r->scale = 1.5;
    r->pixels.resize(static_cast<std::size_t>(r->stride) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = px(x, y);
            std::memcpy(r->pixels.data() + static_cast<std::size_t>(y) * r->stride + x * 4, &v, 4);
        }
    return r;
}

void expectSame(const rt::Raster& got, const rt::Raster& want) {
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    ASSERT_EQ(got.stride, want.stride);
    EXPECT_EQ(got.originX, want.originX);
    EXPECT_EQ(got.originY, want.originY);
    EXPECT_EQ(got.scale, want.scale);
    EXPECT_EQ(got.cropped.x, want.cropped.x);
    EXPECT_EQ(got.cropped.width, want.cropped.width);
    ASSERT_EQ(got.pixels.size(), want.pixels.size());
    for (std::size_t i = 0; i < want.pixels.size(); ++i)
        ASSERT_EQ(got.pixels[i], want.pixels[i]) << "byte " << i << " of " << want.pixels.size();
}

// Unpacking gives back every pixel, whatever the rows hold: runs of every kind, the seams
// between them, and sizes of one pixel or odd widths.
TEST(PackedRaster, UnpacksToThePixelsPacked) {
    std::mt19937 noise(7);
    auto random = [&](int, int) { return static_cast<std::uint32_t>(noise()); };
    struct Case {
        const char* what;
        int w, h;
        std::function<std::uint32_t(int, int)> px;
        int pad = 0;
    };
    const Case cases[] = {
        {"one opaque pixel", 1, 1, [](int, int) { return 0xff102030u; }},
        {"one empty pixel", 1, 1, [](int, int) { return 0u; }},
        {"all transparent", 33, 17, [](int, int) { return 0u; }},
        {"one colour", 64, 3, [](int, int) { return 0x80402010u; }},
        {"noise, odd width", 129, 65, random},
        {"noise with empty pixels between", 31, 9,
         [&](int x, int) { return x % 3 == 0 ? 0u : static_cast<std::uint32_t>(noise()); }},
        {"a horizontal ramp: every row as the one above", 77, 20,
         [](int x, int) { return 0xff000000u | static_cast<std::uint32_t>(x * 3); }},
        {"a vertical ramp: each row one colour", 50, 40,
         [](int, int y) { return 0xff000000u | static_cast<std::uint32_t>(y << 8); }},
        {"runs of two and three", 23, 4,
         [](int x, int y) { return 0xff000000u | static_cast<std::uint32_t>((x / (2 + y % 2))); }},
        {"large enough to be unpacked in bands, each row as the one above", 1100, 1000,
         [](int x, int y) {
             return 0xff000000u | (static_cast<std::uint32_t>(x * 7) ^ (y % 97 == 0 ? 0x10u : 0u));
         }},
        {"shapes on empty ground, padded rows", 45, 30,
         [](int x, int y) {
             return (x - 20) * (x - 20) + (y - 15) * (y - 15) < 100 ? 0xffaa3300u
                    : x > 40                                        ? 0x40101010u
                                                                    : 0u;
         },
         8},
    };
    rt::BandPool pool(3);  // the large case in bands on it, the rest on this thread alone
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto raster = rasterOf(c.w, c.h, c.px, c.pad);
        raster->cropped = rt::Rect{-4, 12, 50, 30};
        auto packed = rt::PackedRaster::pack(*raster);
        EXPECT_EQ(packed.rasterBytes(), raster->bytes());
        expectSame(*packed.unpack(&pool), *raster);
        expectSame(*packed.unpack(), *raster);
    }
}

// A raster with no pixels packs to nothing and unpacks to one with no pixels.
TEST(PackedRaster, AnEmptyRasterStaysEmpty) {
    rt::Raster none;
    auto packed = rt::PackedRaster::pack(none);
    EXPECT_EQ(packed.bytes(), 0u);
    auto back = packed.unpack();
    EXPECT_EQ(back->width, 0);
    EXPECT_TRUE(back->pixels.empty());
}

// Flat art is what the store counts on: it keeps a small part of the raster's bytes.
TEST(PackedRaster, FlatArtPacksToAFractionOfItsBytes) {
    auto flat = rasterOf(400, 300, [](int x, int) { return x < 200 ? 0u : 0xff336699u; });
    EXPECT_LT(rt::PackedRaster::pack(*flat).bytes() * 50, flat->bytes());
}

// The game's own art, drawn by librsvg: every piece of two views and of the intro unpacks to
// the pixels drawn.
TEST(PackedRaster, TheGamesArtUnpacksToThePixelsDrawn) {
    rt::Library lib;
    lib.load(std::string(MAYDAY_SOURCE_DIR) + "/assets/art");
    int shapes = 0;
    std::function<void(const rt::DisplayObject&)> visit = [&](const rt::DisplayObject& o) {
        if (auto* shape = dynamic_cast<const rt::Shape*>(&o)) {
            if (!shape->art()) return;
            ++shapes;
            for (double scale : {1.0, 3.0}) {
                auto drawn = shape->art()->raster(scale);
                SCOPED_TRACE(std::to_string(drawn->width) + "x" + std::to_string(drawn->height));
                expectSame(*rt::PackedRaster::pack(*drawn).unpack(), *drawn);
            }
        }
        if (auto* c = dynamic_cast<const rt::Container*>(&o))
            for (const auto& child : c->children()) visit(*child);
    };
    for (const char* symbol : {"View_01", "View_08", "Intro"}) {
        SCOPED_TRACE(symbol);
        auto tree = lib.build(symbol);
        ASSERT_TRUE(tree);
        visit(*tree);
    }
    EXPECT_GT(shapes, 10) << "the symbols hold the art";
}

}  // namespace
