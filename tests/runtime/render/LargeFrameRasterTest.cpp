#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "art/Library.h"
#include "art/RasterCache.h"
#include "display/Stage.h"
#include "render/Renderer.h"
#include "runtime/art/ArtDir.h"
#include "runtime/render/TestSurface.h"

namespace {

constexpr int kW = 3840, kH = 2880;

// One screen as the game's are made: an opaque backdrop over the whole stage and translucent
// art over part of it, each a raster of its own. At 3840 x 2880 their rasters take more than
// the default budget (the backdrop alone is one frame's bytes).
const std::string kScreen =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" "
    "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
    "width=\"640\" height=\"480\" viewBox=\"0 0 640 480\">"
    "<g inkscape:label=\"back\"><rect width=\"640\" height=\"480\" fill=\"#203040\"/></g>"
    "<g inkscape:label=\"mist\"><rect y=\"140\" width=\"640\" height=\"200\" "
    "fill=\"#c0d0e0\" fill-opacity=\"0.5\"/></g>"
    "</svg>";

std::vector<unsigned char> pixelsOf(const rendertest::Surface& image) {
    cairo_surface_flush(image.s);
    const unsigned char* data = cairo_image_surface_get_data(image.s);
    return {data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(image.s)) * kH};
}

// A full redraw of a large window finds the art the frame before drew, in the cache sized for
// that window; a cache of the default size would push out what the next frame needs and have
// every frame draw its art anew.
TEST(LargeFrameRaster, AFullRedrawOfA3840By2880WindowReusesItsRasters) {
    arttest::ArtDir art("largeframe");
    art.write("manifest.toml", "[symbols]\nScreen = { kind = \"clip\", file = \"screen.svg\" }\n");
    art.write("screen.svg", kScreen);
    rt::Library lib;
    lib.load(art.dir);
    lib.setDisplayScale(kW / 640.0);
    auto stage = std::make_shared<rt::Stage>();
    stage->addChild(lib.create("Screen"));
    rendertest::Surface image(kW, kH);

    struct Case {
        const char* what;
        std::size_t budget;
        bool reused;
    };
    const Case cases[] = {
        {"the budget for the window's size", rt::RasterCache::budgetForFrame(kW, kH), true},
        {"the default budget", rt::RasterCache::kDefaultBudget, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lib.clearCache();
        lib.setCacheBudget(c.budget);
        rt::Renderer renderer;
        renderer.render(*stage, image.s);
        auto first = pixelsOf(image);
        std::size_t drawn = lib.rastersCached();
        renderer.reset();  // as when the whole window is drawn again
        renderer.render(*stage, image.s);
        EXPECT_EQ(lib.rastersCached() == drawn, c.reused);
        EXPECT_LE(lib.cachedBytes(), c.budget);
        EXPECT_TRUE(pixelsOf(image) == first);
    }
}

}  // namespace
