#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "art/Library.h"
#include "art/SvgArt.h"
#include "display/Container.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "render/Renderer.h"
#include "runtime/art/ArtDir.h"
#include "runtime/render/TestSurface.h"

namespace {

using arttest::ArtDir;

std::string svgFile(const std::string& size, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" " +
           size + ">" + body + "</svg>";
}

std::string square(double side) {
    std::string s = std::to_string(side);
    return "width=\"" + s + "\" height=\"" + s + "\" viewBox=\"0 0 " + s + " " + s + "\"";
}

// The stage drawn into an image of its own; pixels read back as ARGB.
using Image = rendertest::Surface;

// Art magnified far beyond the screen, or made far larger than it: drawn where it shows, in
// rasters of bounded size, at every display size.
struct HugeCase {
    std::string name;
    std::string manifest;
    std::vector<std::pair<std::string, std::string>> files;
    std::uint32_t centre;  // the colour at the stage's centre; 0: whatever shows
};

void PrintTo(const HugeCase& c, std::ostream* os) {
    *os << c.name;
}

class HugeArt : public ::testing::TestWithParam<HugeCase> {};

TEST_P(HugeArt, DrawsWhatShowsWithinBoundedRasters) {
    const HugeCase& c = GetParam();
    ArtDir art(c.name);
    art.write("manifest.toml", c.manifest);
    for (auto& [file, text] : c.files) art.write(file, text);
    rt::Library lib;
    lib.load(art.dir);
    for (int width : {640, 1280}) {
        double scale = width / 640.0;
        lib.setDisplayScale(scale);
        auto stage = std::make_shared<rt::Stage>();
        auto shown = lib.create("A");
        stage->addChild(shown);
        rt::Renderer renderer;
        renderer.setBackground(0xffffffff);
        Image image(width, width * 3 / 4);
        renderer.render(*stage, image.s);
        if (c.centre) {
            EXPECT_EQ(image.at(width / 2, width * 3 / 8), c.centre) << "at display scale " << scale;
            EXPECT_TRUE(shown->hitTestPoint(320, 240)) << "at display scale " << scale;
        }
        EXPECT_LE(lib.cachedBytes(), lib.cacheBudget());
    }
}

const std::string kClip = "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n";
const std::string kWithB = kClip + "B = { kind = \"clip\", file = \"b.svg\" }\n";
// B: a red square of 20 units with a blue one of a unit at its origin.
const std::string kB = svgFile(square(20),
                               "<rect width=\"20\" height=\"20\" fill=\"#ff0000\"/>"
                               "<rect width=\"1\" height=\"1\" fill=\"#0000ff\"/>");
// 100000 units a side: red, with green around the stage's centre.
const std::string kHugeDocument =
    svgFile(square(100000),
            "<rect width=\"100000\" height=\"100000\" fill=\"#ff0000\"/>"
            "<rect x=\"300\" y=\"200\" width=\"40\" height=\"80\" "
            "fill=\"#00ff00\"/>");

INSTANTIATE_TEST_SUITE_P(
    Art, HugeArt,
    ::testing::Values(HugeCase{"zoomedinstance",
                               kWithB,
                               {{"a.svg", svgFile(square(640),
                                                  "<g inkscape:label=\"big\" data-symbol=\"B\" "
                                                  "transform=\"scale(100000)\"/>")},
                                {"b.svg", kB}},
                               0xff0000ff},
                      HugeCase{"hugedocument", kClip, {{"a.svg", kHugeDocument}}, 0xff00ff00},
                      HugeCase{"hugepicture",
                               "[symbols]\nA = { kind = \"picture\", file = \"a.svg\" }\n",
                               {{"a.svg", kHugeDocument}},
                               0xff00ff00},
                      HugeCase{"endlessscale",
                               kWithB,
                               {{"a.svg", svgFile(square(640),
                                                  "<g inkscape:label=\"big\" data-symbol=\"B\" "
                                                  "transform=\"scale(1e300)\"/>")},
                                {"b.svg", kB}},
                               0},
                      HugeCase{"endlesskeys",
                               kWithB,
                               {{"a.svg", svgFile(square(640),
                                                  "<g inkscape:label=\"big\" data-symbol=\"B\" "
                                                  "data-keys=\"1: scale=1e300 x=1e300\"/>")},
                                {"b.svg", kB}},
                               0}),
    [](const auto& info) { return info.param.name; });

// Inkscape draws a group's opacity over everything inside it, named or not.
TEST(GroupOpacity, FadesWhatIsInsideOnceAsInkscapeDrawsIt) {
    ArtDir art("opacity");
    art.write("manifest.toml",
              "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n"
              "B = { kind = \"clip\", file = \"b.svg\" }\n");
    art.write("b.svg", svgFile(square(10), "<rect width=\"10\" height=\"10\"/>"));
    art.write(
        "a.svg",
        svgFile(square(100),
                "<g opacity=\"0.5\">"
                "  <rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>"
                "  <g inkscape:label=\"lamp\"><rect x=\"20\" width=\"10\" "
                "height=\"10\" fill=\"#ff0000\"/></g>"
                "  <text inkscape:label=\"say\" x=\"50\" y=\"50\">hi</text>"
                "  <g inkscape:label=\"knob\" data-symbol=\"B\" transform=\"translate(60,0)\"/>"
                "  <g style=\"fill:#ff0000;opacity:0.5\">"
                "    <g inkscape:label=\"dim\" opacity=\"0.8\" "
                "data-keys=\"1: alpha=0.5\"><rect x=\"40\" width=\"10\" "
                "height=\"10\"/></g>"
                "  </g>"
                "</g>"
                "<g inkscape:label=\"plain\"/>"));
    rt::Library lib;
    lib.load(art.dir);
    auto a = std::dynamic_pointer_cast<rt::Container>(lib.create("A"));
    ASSERT_TRUE(a);
    ASSERT_GE(a->numChildren(), 1);
    EXPECT_DOUBLE_EQ(a->getChildAt(0)->alpha(), 0.5);  // the unnamed rectangle
    EXPECT_DOUBLE_EQ(a->child<rt::DisplayObject>("lamp")->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(a->child<rt::DisplayObject>("say")->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(a->child<rt::DisplayObject>("knob")->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(a->child<rt::DisplayObject>("dim")->alpha(),
                     0.5 * 0.5 * 0.8 * 0.5);  // keyed within
    EXPECT_DOUBLE_EQ(a->child<rt::DisplayObject>("plain")->alpha(), 1);

    // Faded once: half red over white, not a quarter.
    auto stage = std::make_shared<rt::Stage>();
    stage->addChild(a);
    rt::Renderer renderer;
    Image image(640, 480);
    renderer.render(*stage, image.s);
    for (int x : {5, 25}) {
        std::uint32_t p = image.at(x, 5);
        EXPECT_NEAR(static_cast<int>((p >> 8) & 0xff), 128, 2) << "green at " << x;
        EXPECT_EQ(p >> 16, 0xffffu) << "red at " << x;
    }
    // Hit tests read the shape, not how faded it is drawn.
    EXPECT_TRUE(a->child<rt::DisplayObject>("dim")->hitTestPoint(45, 5));
}

// An anti-aliased edge catches the pointer from half coverage: a ring whose hole starts a
// quarter pixel into a column is not hit in that column.
TEST(HitCoverage, FringePixelsBelowHalfCoverageAreNotHit) {
    ArtDir art("coverage");
    art.write("manifest.toml", "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n");
    art.write("a.svg",
              svgFile(square(100),
                      "<g inkscape:label=\"ring\"><path d=\"M0,0 H60 V60 H0 Z "
                      "M20.25,20.25 V39.75 H39.75 V20.25 Z\" fill-rule=\"evenodd\"/></g>"));
    rt::Library lib;
    lib.load(art.dir);
    auto ring =
        std::dynamic_pointer_cast<rt::Container>(lib.create("A"))->child<rt::DisplayObject>("ring");
    ASSERT_TRUE(ring);
    struct Probe {
        double x, y;
        bool hit;
    };
    for (auto [x, y, hit] : {Probe{19.5, 30, true}, Probe{20.6, 30, false}, Probe{30, 20.6, false},
                             Probe{39.5, 30, false}, Probe{40.5, 30, true}, Probe{30, 30, false}})
        EXPECT_EQ(ring->hitTestPoint(x, y), hit) << x << "," << y;
}

// A stroke with nothing to fill (a line, an open path, points on one line) is bounded by its
// stroke alone, wherever its user space has its origin, alone or grouped with other art.
TEST(StrokeBounds, ShapesWithoutAreaEndAtTheirStroke) {
    ArtDir art("strokes");
    art.write("manifest.toml", "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n");
    art.write(
        "a.svg",
        svgFile(square(200),
                "<g inkscape:label=\"hinges\"><path d=\"M78,80 L88,77 M78,180 L88,182\" "
                "stroke=\"#000\" stroke-width=\"3\"/></g>"
                "<g inkscape:label=\"rail\" transform=\"translate(100,100)\"><line x1=\"10\" "
                "y1=\"20\" x2=\"50\" y2=\"20\" stroke=\"#000\" stroke-width=\"4\"/></g>"
                "<g inkscape:label=\"wire\"><polyline points=\"120,30 140,30 160,30\" "
                "stroke=\"#000\" stroke-width=\"2\" fill=\"none\"/></g>"
                "<g inkscape:label=\"door\" transform=\"translate(150,150)\"><rect x=\"5\" "
                "y=\"5\" width=\"15\" height=\"15\"/><g stroke=\"#000\" stroke-width=\"2\"><path "
                "d=\"M0,40 "
                "H20\"/></g></g>"
                "<g inkscape:label=\"frame\"><path d=\"M20,120 H40 V140 H20 Z\" fill=\"#f00\" "
                "stroke=\"#000\" stroke-width=\"2\"/></g>"));
    rt::Library lib;
    lib.load(art.dir);
    auto a = std::dynamic_pointer_cast<rt::Container>(lib.create("A"));
    ASSERT_TRUE(a);
    struct Expected {
        const char* name;
        rt::Rect box;  // the stroke's extent in the file
    };
    // Measured from pixels, the bounds may reach out to the pixels an edge touches.
    for (auto& [name, box] :
         {Expected{"hinges", {77.57, 75.56, 10.86, 107.91}}, Expected{"rail", {110, 118, 40, 4}},
          Expected{"wire", {120, 29, 40, 2}}, Expected{"door", {150, 155, 20, 36}},
          Expected{"frame", {19, 119, 22, 22}}}) {
        auto piece = a->child<rt::DisplayObject>(name);
        ASSERT_TRUE(piece) << name;
        rt::Rect b = piece->boundsIn(nullptr);
        EXPECT_NEAR(b.x, box.x, 1) << name;
        EXPECT_NEAR(b.y, box.y, 1) << name;
        EXPECT_NEAR(b.right(), box.right(), 1) << name;
        EXPECT_NEAR(b.bottom(), box.bottom(), 1) << name;
    }
}

// Art that librsvg draws through a layer the size of its document is drawn whole, not in
// strips: each strip would draw the layer's content and hold such a surface again. The opacity
// of a named group is the display object's, not a layer.
TEST(LayeredArt, ArtDrawnThroughLibrsvgsLayersIsMarked) {
    struct Case {
        const char* name;
        std::string body;
        bool layered;
    };
    const std::string defs =
        "<defs><filter id=\"blur\"><feGaussianBlur stdDeviation=\"2\"/></filter>"
        "<clipPath id=\"cut\"><rect width=\"50\" height=\"50\"/></clipPath>"
        "<mask id=\"m\"><rect width=\"50\" height=\"50\" fill=\"#fff\"/></mask>"
        "<rect id=\"tile\" width=\"9\" height=\"9\"/></defs>";
    const std::string plain = "<rect width=\"80\" height=\"60\" fill=\"#345\"/>";
    for (const Case& c : std::vector<Case>{
             {"plain shapes", plain + "<circle cx=\"40\" cy=\"40\" r=\"9\"/>", false},
             {"fill and stroke opacity",
              "<rect width=\"80\" height=\"60\" fill-opacity=\"0.3\" "
              "stroke=\"#000\" stroke-opacity=\"0.5\"/>",
              false},
             {"opacity of one", "<rect width=\"80\" height=\"60\" opacity=\"1\"/>", false},
             {"a shape's opacity", "<rect width=\"80\" height=\"60\" opacity=\"0.5\"/>", true},
             {"opacity in a style", "<rect width=\"80\" height=\"60\" style=\"opacity: .5\"/>",
              true},
             {"a nested group's opacity", "<g><g opacity=\"0.4\">" + plain + "</g></g>", true},
             {"a filter", "<rect width=\"80\" height=\"60\" filter=\"url(#blur)\"/>", true},
             {"a clip path", "<rect width=\"80\" height=\"60\" clip-path=\"url(#cut)\"/>", true},
             {"a mask", "<rect width=\"80\" height=\"60\" mask=\"url(#m)\"/>", true},
             {"a use", "<use href=\"#tile\"/>", true},
         }) {
        ArtDir art("layered");
        art.write("manifest.toml", "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n");
        art.write("a.svg", svgFile(square(100), defs + "<g inkscape:label=\"p\" opacity=\"0.5\">" +
                                                    c.body + "</g>"));
        rt::Library lib;
        lib.load(art.dir);
        auto p =
            std::dynamic_pointer_cast<rt::Container>(lib.create("A"))->child<rt::Container>("p");
        ASSERT_TRUE(p) << c.name;
        ASSERT_EQ(p->numChildren(), 1) << c.name;
        auto shape = std::dynamic_pointer_cast<rt::Shape>(p->getChildAt(0));
        ASSERT_TRUE(shape) << c.name;
        auto svg = std::dynamic_pointer_cast<const rt::SvgArt>(shape->art());
        ASSERT_TRUE(svg) << c.name;
        EXPECT_EQ(svg->layered(), c.layered) << c.name;
    }
}

// Elements that librsvg draws through a scratch layer of the document's size are drawn one by
// one, each clipped to its ink: the pixels are those of the whole document drawn by librsvg,
// to the byte, however far their ink reaches (round caps, miters, blurs, clipped and turned
// shapes; markers and text, whose ink librsvg leaves short), and whatever lies between them.
TEST(LayeredArt, ElementsDrawnEachWithinItsInkAreTheWholeDocument) {
    struct Case {
        const char* name;
        std::string body;
    };
    const std::string shapes =
        "<rect x=\"4\" y=\"4\" width=\"92\" height=\"30\" fill=\"#234\"/>"
        "<circle cx=\"30\" cy=\"30\" r=\"18\" fill=\"#e33\" stroke=\"#111\" stroke-width=\"3\" "
        "opacity=\"0.5\"/>"
        "<circle cx=\"42\" cy=\"36\" r=\"16\" fill=\"#3a3\" opacity=\"0.6\"/>"
        "<path d=\"M10,50 L50,46 L14,58\" fill=\"none\" stroke=\"#fc0\" stroke-width=\"5\" "
        "stroke-miterlimit=\"20\" opacity=\"0.7\"/>"
        "<path d=\"M60,20 Q80,5 92,28\" fill=\"none\" stroke=\"#36f\" stroke-width=\"6\" "
        "stroke-linecap=\"round\" style=\"opacity:.45\"/>"
        "<rect x=\"50\" y=\"40\" width=\"30\" height=\"30\" fill=\"#c6f\"/>"
        "<g opacity=\"0.5\" transform=\"rotate(20 70 70)\"><rect x=\"55\" y=\"55\" width=\"30\" "
        "height=\"12\" fill=\"#0cc\"/><rect x=\"60\" y=\"60\" width=\"8\" height=\"30\" "
        "fill=\"#c60\"/></g>";
    const std::string cut =
        "<defs><clipPath id=\"cut\"><circle cx=\"60\" cy=\"60\" r=\"22\"/></clipPath>"
        "<mask id=\"m\"><rect x=\"10\" y=\"70\" width=\"30\" height=\"20\" fill=\"#fff\"/></mask>"
        "<filter id=\"soft\"><feGaussianBlur stdDeviation=\"1.5\"/></filter></defs>"
        "<rect x=\"40\" y=\"40\" width=\"40\" height=\"40\" fill=\"#fa0\" clip-path=\"url(#cut)\" "
        "opacity=\"0.8\"/>"
        "<rect x=\"5\" y=\"65\" width=\"40\" height=\"30\" fill=\"#08f\" mask=\"url(#m)\"/>"
        "<circle cx=\"85\" cy=\"85\" r=\"8\" fill=\"#f0f\" filter=\"url(#soft)\" opacity=\"0.9\"/>";
    const std::string markers =
        "<defs><marker id=\"dot\" markerWidth=\"8\" markerHeight=\"8\" refX=\"4\" refY=\"4\" "
        "markerUnits=\"userSpaceOnUse\"><circle cx=\"4\" cy=\"4\" r=\"4\" fill=\"#f60\"/>"
        "</marker></defs>"
        "<path d=\"M20,80 L40,96\" stroke=\"#222\" marker-start=\"url(#dot)\" "
        "marker-end=\"url(#dot)\" opacity=\"0.6\"/>";
    const std::string text = "<text x=\"52\" y=\"96\" font-size=\"12\" opacity=\"0.7\">Ay</text>";
    for (const Case& c : std::vector<Case>{{"shapes", shapes},
                                           {"clip paths, masks and filters", shapes + cut},
                                           {"markers", shapes + markers},
                                           {"text", shapes + text}}) {
        const std::string doc = svgFile(square(100), c.body);
        ArtDir art("layered-ink");
        art.write("manifest.toml", "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n");
        art.write("a.svg", doc);
        rt::Library lib;
        lib.load(art.dir);
        auto a = std::dynamic_pointer_cast<rt::Container>(lib.create("A"));
        ASSERT_TRUE(a) << c.name;
        ASSERT_EQ(a->numChildren(), 1) << c.name;
        auto shape = std::dynamic_pointer_cast<rt::Shape>(a->getChildAt(0));
        ASSERT_TRUE(shape) << c.name;
        auto svg = std::dynamic_pointer_cast<const rt::SvgArt>(shape->art());
        ASSERT_TRUE(svg) << c.name;
        // The layered elements apart, the plain ones between them wrapped.
        EXPECT_GE(svg->ids().size(), 6u) << c.name;

        GError* error = nullptr;
        RsvgHandle* whole = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()),
                                                      doc.size(), &error);
        ASSERT_TRUE(whole) << (error ? error->message : "");
        rsvg_handle_set_dpi(whole, 96);
        for (double scale : {1.0, 3.0, 4.75}) {
            auto r = svg->raster(scale);
            ASSERT_TRUE(r && r->width > 0) << c.name << " at " << scale;
            int side = static_cast<int>(std::ceil(100 * r->scale));
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
            cairo_t* cr = cairo_create(s);
            cairo_scale(cr, r->scale, r->scale);
            RsvgRectangle viewport{0, 0, 100, 100};
            EXPECT_TRUE(rsvg_handle_render_document(whole, cr, &viewport, nullptr));
            cairo_destroy(cr);
            cairo_surface_flush(s);
            const unsigned char* data = cairo_image_surface_get_data(s);
            int stride = cairo_image_surface_get_stride(s);
            int ox = static_cast<int>(std::lround(r->originX * r->scale));
            int oy = static_cast<int>(std::lround(r->originY * r->scale));
            int differ = 0, outside = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    std::uint32_t want;
                    std::memcpy(&want, data + y * stride + x * 4, 4);
                    int rx = x - ox, ry = y - oy;
                    if (rx < 0 || ry < 0 || rx >= r->width || ry >= r->height) {
                        outside += want != 0;
                        continue;
                    }
                    std::uint32_t got;
                    std::memcpy(&got, &r->pixels[static_cast<std::size_t>(ry * r->stride + rx * 4)],
                                4);
                    differ += got != want;
                }
            EXPECT_EQ(differ, 0) << "pixels that differ: " << c.name << " at " << scale;
            EXPECT_EQ(outside, 0) << "pixels outside the raster: " << c.name << " at " << scale;
            cairo_surface_destroy(s);
        }
        g_object_unref(whole);
    }
}

// librsvg draws a layered piece through a scratch surface of the whole document: before it
// does, what only the cache holds makes room for that surface too, not for the raster alone,
// so that the drawing does not take the surface's memory on top of a full cache.
TEST(LayeredArt, ADrawingMakesRoomForItsScratchLayer) {
    ArtDir art("scratch");
    art.write("manifest.toml", "[symbols]\nA = { kind = \"clip\", file = \"a.svg\" }\n");
    art.write("a.svg", svgFile(square(100),
                               "<g inkscape:label=\"plain\"><rect width=\"80\" height=\"60\" "
                               "fill=\"#345\"/></g>"
                               "<g inkscape:label=\"dot\"><rect x=\"90\" width=\"10\" "
                               "height=\"10\"/></g>"
                               "<g inkscape:label=\"faded\"><rect x=\"90\" y=\"90\" "
                               "width=\"10\" height=\"10\" opacity=\"0.5\"/></g>"));
    struct Case {
        const char* drawn;  // a piece of 10 x 10 units
        bool layered;
    };
    for (const Case& c : std::vector<Case>{{"dot", false}, {"faded", true}}) {
        SCOPED_TRACE(c.drawn);
        rt::Library lib;
        lib.load(art.dir);
        auto a = std::dynamic_pointer_cast<rt::Container>(lib.create("A"));
        ASSERT_TRUE(a);
        auto artOf = [&](const char* name) -> std::shared_ptr<const rt::SvgArt> {
            auto piece = a->child<rt::Container>(name);
            if (!piece || piece->numChildren() < 1) return nullptr;
            auto shape = std::dynamic_pointer_cast<rt::Shape>(piece->getChildAt(0));
            return shape ? std::dynamic_pointer_cast<const rt::SvgArt>(shape->art()) : nullptr;
        };
        auto plain = artOf("plain"), drawn = artOf(c.drawn);
        ASSERT_TRUE(plain && drawn);
        ASSERT_EQ(drawn->layered(), c.layered);
        ASSERT_FALSE(plain->layered());
        constexpr double scale = 4;
        (void)drawn->bounds();
        // 320 x 240 pixels that only the cache holds, and room beside for a 40 x 40 raster but
        // not for a 400 x 400 scratch layer.
        std::size_t plainBytes = plain->raster(scale)->bytes();
        lib.setCacheBudget(plainBytes + 64 * 1024);
        ASSERT_TRUE(plain->hasRaster(scale));
        ASSERT_TRUE(drawn->raster(scale));
        EXPECT_EQ(plain->hasRaster(scale), !c.layered);
    }
}

}  // namespace
