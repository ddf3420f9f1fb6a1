/*
 * Checks the parsers for SVG attribute text one value at a time, without loading a document. The
 * tests run tables of inputs and print the failing text after each check. Good input is compared
 * with known values, while unreadable input must throw BadValue, except in path and point data,
 * where it merely counts as having no area. The matrix tests chain parseTransform, decompose and
 * Matrix::fromParts, so a matrix has to survive being split up and rebuilt.
 */
#include <gtest/gtest.h>

#include "art/Attributes.h"

namespace {

using namespace rt::svg;

struct TransformCase {
    const char* text;
    rt::Point in, out;
};

// The rightmost item acts on the point first: "translate(1,1) scale(2)" takes (1,0) to (2,0) and
// then to (3,1). The last row also covers an exponent, a bare leading dot and a missing separator:
// (1,1) becomes (-1,-1), then moves by (-10, 0.5).
TEST(SvgAttributes, TransformListsComposeLeftToRight) {
    const TransformCase cases[] = {
        {"translate(10,5)", {1, 1}, {11, 6}},
        {"translate(10)", {1, 1}, {11, 1}},
        {"scale(2) translate(1,1)", {0, 0}, {2, 2}},  // the translation is scaled
        {"translate(1,1) scale(2)", {1, 0}, {3, 1}},
        {"rotate(90)", {1, 0}, {0, 1}},
        {"rotate(90 10 0)", {10, 0}, {10, 0}},  // about its own centre
        {"rotate(90,10,0)", {11, 0}, {10, 1}},
        {"matrix(0 1 -1 0 5 6)", {1, 0}, {5, 7}},
        {" translate( -1e1 , .5 )scale(-1)", {1, 1}, {-11, -0.5}},
    };
    for (auto& c : cases) {
        rt::Point p = parseTransform(c.text).apply(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-9) << c.text;
        EXPECT_NEAR(p.y, c.out.y, 1e-9) << c.text;
    }
}

// The parts are not compared with the numbers in the text, since one matrix can be split in
// several ways: scale(-1,1) equals scale(1,-1) followed by a half turn. What counts is that points
// land in the same place.
TEST(SvgAttributes, DecomposedPartsRebuildTheMatrix) {
    for (const char* t :
         {"translate(3,4) rotate(30) scale(2,0.5)", "scale(-1,1)", "rotate(-135) scale(3)"}) {
        rt::Matrix m = parseTransform(t);
        Parts p = decompose(m);
        rt::Matrix back = rt::Matrix::fromParts(p.x, p.y, p.scaleX, p.scaleY, p.rotation);
        // Three points that are not on one line fix an affine map completely.
        for (rt::Point q : {rt::Point{1, 0}, rt::Point{0, 1}, rt::Point{2, 3}}) {
            EXPECT_NEAR(back.apply(q).x, m.apply(q).x, 1e-9) << t;
            EXPECT_NEAR(back.apply(q).y, m.apply(q).y, 1e-9) << t;
        }
    }
    // A position, two scales and one angle cannot express a skew, and a zero scale leaves no
    // direction to read the angle from.
    EXPECT_THROW(decompose(parseTransform("skewY(10)")), BadValue);
    EXPECT_THROW(decompose(parseTransform("scale(0)")), BadValue);
}

TEST(SvgAttributes, FramesLabelsAndKeys) {
    EXPECT_EQ(toRanges(parseFrameRanges("1-3, 6", 8)),
              (std::vector<std::pair<int, int>>{{1, 3}, {6, 6}}));
    // A list that covers the whole timeline collapses to no ranges, so an empty result means no
    // restriction, not "never shown".
    EXPECT_TRUE(toRanges(parseFrameRanges("1-2", 2)).empty());  // every frame
    for (const char* bad : {"", "0", "3-1", "1-9", "a", "1--2", "2,"})
        EXPECT_THROW(parseFrameRanges(bad, 8), BadValue) << bad;

    // The result is sorted by frame, whatever the order in the text. A frame takes one label and a
    // label one frame, so both kinds of duplicate are refused.
    EXPECT_EQ(parseLabels("3:menu, 1:start", 4),
              (std::vector<std::pair<int, std::string>>{{1, "start"}, {3, "menu"}}));
    for (const char* bad : {"1:a,1:b", "1:a,2:a", "5:x", "menu", "2:"})
        EXPECT_THROW(parseLabels(bad, 4), BadValue) << bad;

    // The later key is written first to show the sorting by frame. A single scale sets both axes.
    auto keys = parseKeys("20: y=0 alpha=1; 1: x=0 y=40 scale=0.5 rotation=-90;", 20);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].frame, 1);
    EXPECT_EQ(keys[0].scaleX, 0.5);
    EXPECT_EQ(keys[0].scaleY, 0.5);
    EXPECT_EQ(keys[0].rotation, -90);
    EXPECT_FALSE(keys[1].x);
    EXPECT_EQ(keys[1].alpha, 1);
    for (const char* bad : {"1 x=0", "1: x", "1: z=3", "1: x=0; 1: y=0", "30: x=1", ""})
        EXPECT_THROW(parseKeys(bad, 20), BadValue) << bad;
}

TEST(SvgAttributes, ColoursAndLengths) {
    // Packed as alpha, red, green, blue from the top byte down, with alpha filled in as 0xff. The
    // short form doubles each digit: #fa0 becomes ffaa00.
    EXPECT_EQ(parseColor("#f4ead2"), 0xfff4ead2u);
    EXPECT_EQ(parseColor("#fa0"), 0xffffaa00u);
    EXPECT_EQ(parseColor("rgb(255, 0, 16)"), 0xffff0010u);
    EXPECT_EQ(parseColor("white"), 0xffffffffu);
    for (const char* bad : {"#12", "url(#g)", "#ggg", "rgb(1,2)"})
        EXPECT_THROW(parseColor(bad), BadValue) << bad;
    EXPECT_DOUBLE_EQ(parseLength("22px"), 22);
    // Lengths come out in pixels at 96 to the inch: 12pt is 12/72 of an inch, hence 16.
    EXPECT_DOUBLE_EQ(parseLength("12pt"), 16);
    EXPECT_DOUBLE_EQ(parseLength("1in"), 96);
    EXPECT_DOUBLE_EQ(parseLength("25.4mm"), 96);
    EXPECT_DOUBLE_EQ(parseLength("2.54cm"), 96);
    EXPECT_DOUBLE_EQ(parseLength("6pc"), 96);
    EXPECT_DOUBLE_EQ(parseLength("101.6Q"), 96);
    // An em depends on a font size, which the parser is not given.
    EXPECT_THROW(parseLength("3em"), BadValue);
    EXPECT_EQ(styleProperty("fill:#fff; font-size : 12px", "font-size"), "12px");
}

// Whether a shape has anything to fill decides if librsvg's ink rectangle can be trusted.
TEST(SvgAttributes, PathsAndPointListsWithAndWithoutArea) {
    struct AreaCase {
        const char* d;
        bool area;
    };
    // Open subpaths count as well, since filling closes them. In "M0,0 H10 Z H20 V10" the close
    // returns to (0,0), so the rest spans the triangle (0,0), (20,0), (20,10).
    const AreaCase paths[] = {
        {"M0,0 H10 V10 Z", true},
        {"M0,0 L10,0", false},
        {"M378,180 L388,177 M378,280 L388,282", false},  // two strokes, each a line
        {"M0,0 L10,10 L20,20 Z", false},                 // closed, but on one line
        {"M0,0 L10,0 M0,0 H5 V5 Z", true},               // one subpath with area is enough
        {"m1,1 l10,0 0,10", true},                       // repeated pairs are relative lines
        {"M0,0 Q5,5 10,0", true},
        {"M0,0 Q5,0 10,0 T20,0", false},  // the reflected control stays on the line
        {"M0,0 Q5,5 10,0 T20,0", true},
        {"M0,0 C0,0 10,0 10,0 S20,0 30,0", false},
        {"M0,0 L10,0 S20,10 30,0", true},
        {"M0,0 A5,5 0 0 1 10,0", true},
        {"M0,0 a5 5 0 01 10 0", true},    // flags run together
        {"M0,0 A0,5 0 0 1 10,0", false},  // a zero radius draws a line
        {"M0,0 H10 Z L0,10", false},      // after a close, on from the start
        {"M0,0 H10 Z V10", false},
        {"M0,0 H10 Z H20 V10", true},
        {"", false},
        {"M0,0 L10,x V10", false},   // unreadable: not known to have area
        {"L0,0 10,0 10,10", false},  // no initial move: nothing is drawn
    };
    for (auto& c : paths) EXPECT_EQ(pathEnclosesArea(c.d), c.area) << c.d;
    const AreaCase points[] = {
        {"0,0 10,0 10,10", true},
        {"0,0 10,0 20,0", false},
        {"0 0 5 5 10 10", false},
        {"0,0 10", false},
        {"", false},
    };
    for (auto& c : points) EXPECT_EQ(pointsEncloseArea(c.d), c.area) << c.d;
}

}  // namespace
