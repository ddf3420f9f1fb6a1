#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "art/ArtCompare.h"
#include "art/Library.h"
#include "display/Stage.h"
#include "render/Renderer.h"
#include "runtime/art/ArtDir.h"
#include "system/DebugLog.h"

namespace {

using arttest::ArtDir;

const std::string kFixtures = std::string(MAYDAY_FIXTURES) + "/art-fidelity/";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

struct Surface {
    cairo_surface_t* s;
    Surface(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    ~Surface() { cairo_surface_destroy(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

struct FidelityCase {
    std::string file;
    int width, height;  // the file's viewBox, from the origin
};

void PrintTo(const FidelityCase& c, std::ostream* os) {
    *os << c.file;
}

class ArtFidelity : public ::testing::TestWithParam<FidelityCase> {};

// A symbol split into its named children and composed by the renderer looks as the file
// drawn whole, at the scales the game shows it (the stage at 640 x 480 and doubled).
TEST_P(ArtFidelity, SplitDrawingLooksAsTheWhole) {
    const FidelityCase& c = GetParam();
    ArtDir art("fidelity");
    art.write("manifest.toml", "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n");
    art.write("a.svg", readFile(kFixtures + c.file));
    rt::DebugLog::Capture capture;
    rt::Library lib;
    ASSERT_NO_THROW(lib.load(art.dir));
    for (double scale : {1.0, 2.0}) {
        lib.setDisplayScale(scale);
        lib.clearCache();
        auto stage = std::make_shared<rt::Stage>();
        stage->addChild(lib.create("A"));
        int w = static_cast<int>(std::lround(640 * scale)),
            h = static_cast<int>(std::lround(480 * scale));
        Surface split(w, h), whole(w, h);
        rt::Renderer renderer;
        renderer.render(*stage, split.s);
        std::string why;
        ASSERT_TRUE(rt::drawSvgWhole(kFixtures + c.file, scale, whole.s, why)) << why;
        rt::ImageDifference d =
            rt::compareImages(split.s, whole.s, static_cast<int>(std::lround(c.width * scale)),
                              static_cast<int>(std::lround(c.height * scale)));
        EXPECT_GE(d.psnr, 40) << c.file << " at scale " << scale;
        EXPECT_LE(d.farOff, 0.001) << c.file << " at scale " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ArtFidelity,
                         ::testing::Values(FidelityCase{"twins.svg", 200, 150},
                                           FidelityCase{"skew.svg", 240, 160},
                                           FidelityCase{"mask.svg", 240, 160},
                                           FidelityCase{"image.svg", 240, 160},
                                           FidelityCase{"offset.svg", 240, 160}),
                         [](const auto& info) {
                             std::string n = info.param.file;
                             return n.substr(0, n.find('.'));
                         });

// Siblings may share a label, as Inkscape allows: the file loads with a warning naming it and
// the line, and a path finds the bottom-most of them.
TEST(TwinLabels, WarnAndThePathFindsTheBottomMost) {
    ArtDir art("twins");
    art.write("manifest.toml", "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n");
    art.write("a.svg", readFile(kFixtures + "twins.svg"));
    rt::DebugLog::Capture capture;
    rt::Library lib;
    lib.load(art.dir);
    auto warnings = capture.takeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("a.svg"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("line 8"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("'lamp'"), std::string::npos) << warnings[0];
    auto a = std::dynamic_pointer_cast<rt::Container>(lib.create("A"));
    ASSERT_TRUE(a);
    auto lamp = a->getChildByName("lamp");
    ASSERT_TRUE(lamp);
    EXPECT_LT(a->getChildIndex(*lamp), a->numChildren() - 1);  // the circle, not the plate
}

// Art that moves is drawn on whole pixels; once it rests, the next display tick draws it again
// at its exact offset, as a fresh renderer would.
TEST(FractionalOffsets, ArtIsDrawnExactlyOnceItRests) {
    ArtDir art("rest");
    art.write("manifest.toml", "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n");
    art.write("a.svg", readFile(kFixtures + "offset.svg"));
    rt::Library lib;
    lib.load(art.dir);
    auto stage = std::make_shared<rt::Stage>();
    auto a = std::dynamic_pointer_cast<rt::Container>(lib.create("A"));
    ASSERT_TRUE(a);
    stage->addChild(a);
    auto rule = a->getChildByName("rule");
    ASSERT_TRUE(rule);
    rt::Renderer renderer;
    Surface moving(640, 480), fresh(640, 480);
    renderer.render(*stage, moving.s);
    rule->setX(rule->x() + 0.3);
    renderer.render(*stage, moving.s);  // moved: on whole pixels
    EXPECT_TRUE(renderer.render(*stage, moving.s).empty()) << "still moving within the tick";
    stage->tick();
    EXPECT_FALSE(renderer.render(*stage, moving.s).empty()) << "the rest is drawn";
    stage->tick();
    EXPECT_TRUE(renderer.render(*stage, moving.s).empty()) << "and then nothing";
    rt::Renderer other;
    other.render(*stage, fresh.s);
    rt::ImageDifference d = rt::compareImages(moving.s, fresh.s, 640, 480);
    EXPECT_TRUE(std::isinf(d.psnr)) << d.psnr;
}

// A masked group is drawn whole: a named child inside it names nothing, and the file says so
// once, naming the group; a named group with a mask of its own stays a child.
TEST(MaskedGroups, AreDrawnWholeAndSaySo) {
    ArtDir art("masked");
    art.write("manifest.toml", "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n");
    art.write("a.svg", readFile(kFixtures + "mask.svg"));
    rt::DebugLog::Capture capture;
    rt::Library lib;
    lib.load(art.dir);
    auto warnings = capture.takeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("a.svg: <g> (line 14)"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("'lamp'"), std::string::npos) << warnings[0];
    auto a = std::dynamic_pointer_cast<rt::Container>(lib.create("A"));
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->getChildByName("lamp"));
    auto disc = a->getChildByName("disc");
    ASSERT_TRUE(disc);
    EXPECT_DOUBLE_EQ(disc->y(), 20);
    EXPECT_TRUE(disc->hitTestPoint(60, 80));
    EXPECT_FALSE(disc->hitTestPoint(25, 45));  // in the square, outside the mask's disc
}

}  // namespace
