#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtCompare.h"
#include "art/Library.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "log/DebugLog.h"
#include "render/Renderer.h"
#include "runtime/art/ArtDir.h"
#include "runtime/render/TestSurface.h"
#include "support/Files.h"

namespace {

using arttest::ArtDir;

const std::string kFixtures = std::string(MAYDAY_FIXTURES) + "/art-fidelity/";

using support::readFile;

using rendertest::Surface;

struct FidelityCase {
    std::string file;
    double width, height;  // the file's viewBox, from the origin
};

void PrintTo(const FidelityCase& c, std::ostream* os) {
    *os << c.file;
}

class ArtFidelity : public ::testing::TestWithParam<FidelityCase> {};

// A symbol split into its named children and composed by the renderer looks as the file
// drawn whole, at the scales the game shows it (the stage at 640 x 480, or as large as the
// file, and doubled): over the file, and over each named child's own region.
TEST_P(ArtFidelity, SplitDrawingLooksAsTheWhole) {
    const FidelityCase& c = GetParam();
    ArtDir art("fidelity");
    std::string text = readFile(kFixtures + c.file);
    art.write("manifest.toml", "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n");
    art.write("a.svg", text);
    rt::DebugLog::Capture capture;
    rt::Library lib;
    ASSERT_NO_THROW(lib.load(art.dir));
    std::vector<rt::NamedRegion> drawnWhole = rt::namedRegions(text, kFixtures + c.file);
    double stageWidth = std::max(640.0, std::ceil(c.width)),
           stageHeight = std::max(480.0, std::ceil(c.height));
    for (double scale : {1.0, 2.0}) {
        lib.setDisplayScale(scale);
        lib.clearCache();
        auto stage = std::make_shared<rt::Stage>();
        stage->setStageSize(stageWidth, stageHeight);
        auto symbol = lib.create("A");
        stage->addChild(symbol);
        int w = static_cast<int>(std::lround(stageWidth * scale)),
            h = static_cast<int>(std::lround(stageHeight * scale));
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
        std::vector<rt::NamedRegion> regions = drawnWhole;
        for (auto& r : rt::namedRegions(*symbol)) regions.push_back(r);
        for (auto& child :
             rt::compareRegions(split.s, whole.s, scale, {0, 0, c.width, c.height}, regions)) {
            EXPECT_GE(child.difference.psnr, 40) << c.file << ": " << child.path << " at " << scale;
            EXPECT_LE(child.difference.farOff, 0.001)
                << c.file << ": " << child.path << " at " << scale;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ArtFidelity,
    ::testing::Values(
        FidelityCase{"twins.svg", 200, 150}, FidelityCase{"skew.svg", 240, 160},
        FidelityCase{"mask.svg", 240, 160}, FidelityCase{"image.svg", 240, 160},
        FidelityCase{"offset.svg", 240, 160}, FidelityCase{"blend.svg", 240, 160},
        FidelityCase{"background.svg", 240, 160}, FidelityCase{"selectors.svg", 240, 160},
        FidelityCase{"edge.svg", 200.6, 150.7}, FidelityCase{"image-run.svg", 240, 160},
        FidelityCase{"units.svg", 226.77, 151.18}, FidelityCase{"units-viewbox.svg", 240, 160},
        FidelityCase{"unbacked.svg", 240, 160}, FidelityCase{"together.svg", 240, 160},
        // Splitting: how named children are cut out, measured and drawn.
        FidelityCase{"1-blur-rotated-named.svg", 1470, 1470},
        FidelityCase{"2-turned-layers.svg", 240, 160},
        FidelityCase{"3-image-transform.svg", 240, 160},
        FidelityCase{"4-use-faded-group.svg", 240, 160}, FidelityCase{"5-round-caps.svg", 240, 160},
        FidelityCase{"8-no-size.svg", 200, 140}, FidelityCase{"8-skewed-text.svg", 240, 160},
        // Large art drawn in strips on the painter's threads: a gradient's rings stay put.
        FidelityCase{"s-strip-gradient.svg", 640, 480}),
    [](const auto& info) {
        std::string n = info.param.file;
        n = n.substr(0, n.find('.'));
        std::replace(n.begin(), n.end(), '-', '_');
        if (std::isdigit(static_cast<unsigned char>(n[0]))) n = "item" + n;
        return n;
    });

// What librsvg cannot draw or measure as the file asks is drawn another way, with one warning
// naming the file and the element: layers turned in a named child, a root that gives no size
// (it takes its drawing's extent), a named text under a skew (a picture, not a text field).
TEST(DrawnAnotherWay, WarnNamingTheFileAndTheElement) {
    struct Case {
        std::string file, where, what;
    };
    const Case cases[] = {
        {"1-blur-rotated-named.svg", "a.svg: element 'lamp' (line 10)", "drawn upright"},
        {"8-no-size.svg", "a.svg: <svg> (line 1)", "viewBox \"0 0 200 140\""},
        {"8-skewed-text.svg", "a.svg: element 'sign' (line 6)", "drawn as a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ArtDir art("another");
        art.write("manifest.toml",
                  "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n"
                  "P = { kind = \"picture\", file = \"a.svg\" }\n");
        art.write("a.svg", readFile(kFixtures + c.file));
        rt::DebugLog::Capture capture;
        rt::Library lib;
        ASSERT_NO_THROW(lib.load(art.dir));
        auto a = std::dynamic_pointer_cast<rt::Container>(lib.create("A"));
        ASSERT_TRUE(a);
        auto stage = std::make_shared<rt::Stage>();
        stage->addChild(a);
        Surface s(640, 480);
        rt::Renderer().render(*stage, s.s);
        std::string said;
        for (auto& w : capture.takeWarnings())
            if (w.find(c.where) != std::string::npos) said += w + "\n";
        EXPECT_NE(said.find(c.what), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

// A root that gives no size is as large as its drawing, as a clip and as a picture; a named
// text under a skew is a clip that draws it.
TEST(DrawnAnotherWay, TheExtentAndThePicture) {
    ArtDir art("extent");
    art.write("manifest.toml",
              "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n"
              "P = { kind = \"picture\", file = \"a.svg\" }\n"
              "T = { kind = \"clip\", file = \"t.svg\" }\n");
    art.write("a.svg", readFile(kFixtures + "8-no-size.svg"));
    art.write("t.svg", readFile(kFixtures + "8-skewed-text.svg"));
    rt::DebugLog::Capture capture;
    rt::Library lib;
    lib.load(art.dir);
    for (const char* symbol : {"A", "P"}) {
        rt::Rect box = lib.viewBoxOf(symbol);
        EXPECT_DOUBLE_EQ(box.width, 200) << symbol;
        EXPECT_DOUBLE_EQ(box.height, 140) << symbol;
        auto shown = lib.create(symbol);
        ASSERT_TRUE(shown) << symbol;
        EXPECT_TRUE(shown->hitTestPoint(150, 100, true)) << symbol;  // the dark rectangle
        EXPECT_FALSE(shown->hitTestPoint(205, 100, true)) << symbol;
    }
    auto t = std::dynamic_pointer_cast<rt::Container>(lib.create("T"));
    ASSERT_TRUE(t);
    auto sign = t->getChildByName("sign");
    ASSERT_TRUE(sign);
    EXPECT_FALSE(std::dynamic_pointer_cast<rt::TextField>(sign));
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::Container>(sign));
}

// Files of the second round, each showing a fault the table above did not catch.
INSTANTIATE_TEST_SUITE_P(SecondRound, ArtFidelity,
                         ::testing::Values(FidelityCase{"6-large-page-2x.svg", 2100, 2100}),
                         [](const auto& info) {
                             std::string n = info.param.file;
                             n = "file" + n.substr(0, n.find('.'));
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// Art too large for one raster where it shows is drawn in pieces of the stage: faded, turned
// and scaled, the pieces meet without a gap or a shift, as the file drawn whole under the same
// matrix; a frame that redraws only where a child moved gives the pixels a fresh drawing gives.
TEST(LargeArt, IsDrawnInPiecesAsTheWholeAndRedrawnInPart) {
    const std::string file = kFixtures + "6-large-page-2x.svg";
    ArtDir art("large");
    art.write("manifest.toml", "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n");
    art.write("a.svg", readFile(file));
    rt::Library lib;
    lib.setDisplayScale(2);
    lib.load(art.dir);
    struct Case {
        double rotation, scale;
    };
    for (const Case& c : {Case{0, 1}, Case{10, 1.3}}) {
        SCOPED_TRACE(c.rotation);
        auto stage = std::make_shared<rt::Stage>();
        stage->setStageSize(2100, 2100);
        auto a = std::dynamic_pointer_cast<rt::Container>(lib.create("A"));
        ASSERT_TRUE(a);
        a->setRotation(c.rotation);
        a->setScaleX(c.scale);
        a->setScaleY(c.scale);
        a->setAlpha(0.6);
        stage->addChild(a);
        Surface split(4200, 4200), reference(4200, 4200);
        rt::Renderer renderer;
        renderer.render(*stage, split.s);
        // The file drawn whole under the same matrix, faded over the white stage.
        RsvgHandle* h = rsvg_handle_new_from_file(file.c_str(), nullptr);
        ASSERT_TRUE(h);
        cairo_t* cr = cairo_create(reference.s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        rt::Matrix m = a->concatenatedMatrix();
        cairo_scale(cr, 2, 2);
        cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
        cairo_transform(cr, &cm);
        cairo_push_group(cr);
        RsvgRectangle viewport{0, 0, 2100, 2100};
        EXPECT_TRUE(rsvg_handle_render_document(h, cr, &viewport, nullptr));
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.6);
        cairo_destroy(cr);
        g_object_unref(h);
        rt::ImageDifference d = rt::compareImages(split.s, reference.s, 4200, 4200);
        EXPECT_TRUE(d.alike()) << d.psnr << " dB, " << d.farOff;

        auto badge = a->getChildByName("badge");
        ASSERT_TRUE(badge);
        badge->setX(badge->x() + 150);
        auto dirty = renderer.render(*stage, split.s);
        ASSERT_FALSE(dirty.empty());
        EXPECT_LT(dirty.front().width, 4200) << "only where the badge was and is";
        stage->tick();
        renderer.render(*stage, split.s);  // at rest
        rt::Renderer other;
        other.render(*stage, reference.s);
        d = rt::compareImages(split.s, reference.s, 4200, 4200);
        EXPECT_GE(d.psnr, 60) << d.farOff;
    }
}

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

// Art that blends with what is drawn before it on its layer is drawn with that art as one
// piece: names up to it name nothing, said once per layer; names after it, and those of
// other layers, stay children.
TEST(BlendedArt, IsDrawnWithWhatItBlendsWith) {
    struct Case {
        std::string file;
        std::vector<std::string> kept, lost;
        std::vector<std::string> warned;  // per warning, what it names
    };
    const Case cases[] = {
        {"blend.svg",
         {"plate", "panel", "panel.tag"},
         {"lamp", "panel.knob"},
         {"<circle> (line 8)", "<ellipse> (line 17)"}},
        {"background.svg", {"plate"}, {"lamp", "shade"}, {"<circle> (line 15)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ArtDir art("blended");
        art.write("manifest.toml", "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n");
        art.write("a.svg", readFile(kFixtures + c.file));
        rt::DebugLog::Capture capture;
        rt::Library lib;
        lib.load(art.dir);
        auto warnings = capture.takeWarnings();
        ASSERT_EQ(warnings.size(), c.warned.size());
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_NE(warnings[i].find("a.svg: " + c.warned[i]), std::string::npos) << warnings[i];
            EXPECT_NE(warnings[i].find("blends"), std::string::npos) << warnings[i];
        }
        auto a = std::dynamic_pointer_cast<rt::Container>(lib.create("A"));
        ASSERT_TRUE(a);
        auto find = [&](const std::string& path) -> std::shared_ptr<rt::DisplayObject> {
            std::shared_ptr<rt::DisplayObject> at = a;
            for (std::size_t start = 0; at && start <= path.size();) {
                std::size_t end = std::min(path.find('.', start), path.size());
                auto box = std::dynamic_pointer_cast<rt::Container>(at);
                at = box ? box->getChildByName(path.substr(start, end - start)) : nullptr;
                start = end + 1;
            }
            return at;
        };
        for (auto& n : c.kept) EXPECT_TRUE(find(n)) << n;
        std::string said;
        for (auto& w : warnings) said += w + "\n";
        for (auto& n : c.lost) {
            EXPECT_FALSE(find(n)) << n;
            std::string last = n.substr(n.rfind('.') + 1);
            EXPECT_NE(said.find("'" + last + "'"), std::string::npos) << said;
        }
    }
}

// Nothing shows past the viewBox: art that runs on beyond a fractional edge ends on the
// pixels the edge touches, at a fractional offset, measured at another scale and turned too.
// A turned child is drawn by resampling its raster, which may soften its edge into one more
// pixel; none further. A pixel counts as drawn when it is off the background by more than
// 8/255.
TEST(ViewBoxEdges, NothingIsDrawnPastThem) {
    const double kWidth = 200.6, kHeight = 150.7;  // the files' viewBox
    struct Case {
        const char* file;
        int slack;  // pixels past the edge that may be touched
    };
    for (const Case& c : {Case{"edge.svg", 0}, Case{"edge-turned.svg", 1}}) {
        ArtDir art("edge");
        art.write("manifest.toml", "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n");
        art.write("a.svg", readFile(kFixtures + c.file));
        rt::Library lib;
        lib.load(art.dir);
        for (double scale : {1.0, 1.5, 2.0}) {
            lib.setDisplayScale(scale);
            lib.clearCache();
            auto stage = std::make_shared<rt::Stage>();
            stage->addChild(lib.create("A"));
            int w = static_cast<int>(std::lround(640 * scale)),
                h = static_cast<int>(std::lround(480 * scale));
            Surface split(w, h);
            rt::Renderer renderer;
            renderer.render(*stage, split.s);
            cairo_surface_flush(split.s);
            int right = static_cast<int>(std::ceil(kWidth * scale)) + c.slack,
                bottom = static_cast<int>(std::ceil(kHeight * scale)) + c.slack;
            const unsigned char* data = cairo_image_surface_get_data(split.s);
            int stride = cairo_image_surface_get_stride(split.s);
            int drawn = 0;
            for (int y = 0; y < bottom + 40; ++y) {
                auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
                for (int x = y < bottom ? right : 0; x < right + 40; ++x)
                    for (int shift : {0, 8, 16})
                        if (255 - static_cast<int>((row[x] >> shift) & 0xff) > 8) {
                            ++drawn;  // off the background as far as the fidelity bound
                            break;
                        }
            }
            EXPECT_EQ(drawn, 0) << c.file << " at scale " << scale;
        }
    }
}

}  // namespace
