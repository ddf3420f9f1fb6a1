// Rotated and scaled art is resampled from its cached raster while it moves; once it rests it
// is drawn afresh under its exact matrix, as crisp as the whole file drawn at that transform.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "art/ArtCompare.h"
#include "art/Library.h"
#include "display/Container.h"
#include "display/Stage.h"
#include "render/Renderer.h"
#include "runtime/art/ArtDir.h"
#include "runtime/render/TestSurface.h"

namespace {

using arttest::ArtDir;

using rendertest::Surface;

// A named piece of hairlines around its origin; `transform` is the piece's own transform.
std::string file(const std::string& transform) {
    std::ostringstream svg;
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg"
     xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
     width="320" height="240" viewBox="0 0 320 240">
  <rect width="320" height="240" fill="#fff"/>
  <g inkscape:label="piece" transform=")"
        << transform << R"(">
    <g stroke="#123" stroke-width="0.5" fill="none">)";
    for (int i = -40; i <= 40; i += 4)
        svg << "<line x1=\"" << i << "\" y1=\"-40\" x2=\"" << i << "\" y2=\"40\"/>"
            << "<line x1=\"-40\" y1=\"" << i << "\" x2=\"40\" y2=\"" << i << "\"/>";
    svg << R"(</g>
    <circle r="30" stroke="#a21" stroke-width="0.7" fill="none"/>
  </g>
</svg>)";
    return svg.str();
}

struct RestCase {
    const char* name;
    double rotation, scaleX, scaleY;
};

void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.name;
}

class CrispAtRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(CrispAtRest, ArtAtRestLooksAsTheWholeFileAtItsTransform) {
    const RestCase& c = GetParam();
    ArtDir art("crisp");
    art.write("manifest.toml", "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n");
    art.write("a.svg", file("translate(160 120)"));
    rt::Library lib;
    ASSERT_NO_THROW(lib.load(art.dir));
    std::ostringstream transform;
    transform << "translate(160 120) rotate(" << c.rotation << ") scale(" << c.scaleX << " "
              << c.scaleY << ")";
    const std::string whole = file(transform.str());
    for (double scale : {1.0, 2.0}) {
        lib.setDisplayScale(scale);
        lib.clearCache();
        auto stage = std::make_shared<rt::Stage>();
        auto symbol = std::dynamic_pointer_cast<rt::Container>(lib.create("A"));
        ASSERT_TRUE(symbol);
        stage->addChild(symbol);
        auto piece = symbol->getChildByName("piece");
        ASSERT_TRUE(piece);
        // The stage is 640 x 480; the file covers its top-left quarter.
        int w = static_cast<int>(std::lround(320 * scale)),
            h = static_cast<int>(std::lround(240 * scale));
        Surface split(2 * w, 2 * h), reference(2 * w, 2 * h);
        rt::Renderer renderer;
        renderer.render(*stage, split.s);
        // Turned and scaled over a few display ticks, then left at rest for one.
        for (int step = 1; step <= 3; ++step) {
            stage->tick();
            piece->setRotation(c.rotation * step / 3);
            piece->setScaleX(1 + (c.scaleX - 1) * step / 3);
            piece->setScaleY(1 + (c.scaleY - 1) * step / 3);
            renderer.render(*stage, split.s);
            // Drawn again within the same tick, it is still in motion.
            renderer.render(*stage, split.s);
        }
        stage->tick();
        renderer.render(*stage, split.s);
        std::string why;
        ASSERT_TRUE(rt::drawSvgWhole(whole, art.dir / "a.svg", scale, reference.s, why)) << why;
        rt::ImageDifference d = rt::compareImages(split.s, reference.s, w, h);
        EXPECT_GE(d.psnr, 40) << c.name << " at scale " << scale;
        EXPECT_LE(d.farOff, 0.001) << c.name << " at scale " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(Transforms, CrispAtRest,
                         ::testing::Values(RestCase{"turned", 17, 1, 1},
                                           RestCase{"scaledBetweenSteps", 0, 1.3, 1.3},
                                           RestCase{"turnedAndStretched", -32, 0.8, 1.2},
                                           RestCase{"mirrored", 0, -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
