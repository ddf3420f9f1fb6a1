/*
 * Runs inlineStyleSheets on a small SVG document and checks both outcomes: the style attribute an
 * element ends up with and what remains of the sheet. Resolved puts the CSS of a case into the
 * template, parses it and inlines it at once, so the tests only read results. Strings are compared
 * exactly, which also fixes the output format: no spaces around colons and no semicolon at the
 * end.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

#include "art/StyleSheet.h"

namespace {

// A document with a sheet; text between the elements, as in a file laid out by hand.
const char* kDocument = R"(<svg xmlns="http://www.w3.org/2000/svg">
  <rect id="a" class="x y" style="stroke:black"/>
  <g id="g">
    <rect id="b"/>
    <circle id="c" data-k="one-two"/>
    <rect id="d"/>
  </g>
  <ellipse id="e"/>
  <style>%s</style>
</svg>)";

struct Resolved {
    pugi::xml_document doc;
    explicit Resolved(const std::string& css) {
        std::string text = kDocument;
        // Replaced as plain text, not through a printf call, so a percent sign in the CSS needs no
        // escaping.
        text.replace(text.find("%s"), 2, css);
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(doc.load_string(text.c_str()));
        rt::inlineStyleSheets(doc.document_element());
    }
    // pugixml answers queries on a missing node with an empty value, so an unknown id looks like
    // an element without style. Cases that expect "" depend on their id being right.
    std::string style(const char* id) const {
        return doc
            .find_node(
                [&](pugi::xml_node n) { return std::string(n.attribute("id").value()) == id; })
            .attribute("style")
            .value();
    }
    // Tells a sheet that was removed from one that is still there but empty.
    std::string sheet() const {
        auto s = doc.document_element().child("style");
        return s ? s.text().get() : "(none)";
    }
};

struct SelectorCase {
    const char* css;
    const char* id;
    const char* style;  // the element's style afterwards
};

TEST(StyleSheets, SelectorsMatchTheDocumentAsWritten) {
    // Text between elements does not count for positions: b, c and d are children 1 to 3 of g, so
    // "odd" takes b and d but not c. "#a ~ rect" misses b, which is nested in g and no sibling of
    // a. "~=" looks for a whole word between spaces, and "one-two" is a single word. Declarations
    // are joined weakest first, because within a style attribute the later one wins.
    const SelectorCase cases[] = {
        {"svg > rect { fill: red }", "a", "fill:red;stroke:black"},
        {"svg > rect { fill: red }", "b", ""},
        {"svg rect { fill: red }", "b", "fill:red"},
        {"rect:first-child { fill: red }", "a", "fill:red;stroke:black"},
        {"rect:first-child { fill: red }", "b", "fill:red"},
        {"rect:first-child { fill: red }", "d", ""},
        {"rect:last-child { fill: red }", "d", "fill:red"},
        {"g > :nth-child(2) { fill: red }", "c", "fill:red"},
        {"g > :nth-child(2n+1) { fill: red }", "d", "fill:red"},
        {"g > :nth-child(odd) { fill: red }", "c", ""},
        {"rect:nth-last-child(3) { fill: red }", "b", "fill:red"},
        {"rect:nth-of-type(2) { fill: red }", "d", "fill:red"},
        {"circle:only-of-type { fill: red }", "c", "fill:red"},
        {"circle:only-child { fill: red }", "c", ""},
        {"circle + rect { fill: red }", "d", "fill:red"},
        {"rect + rect { fill: red }", "d", ""},
        {"#a ~ ellipse { fill: red }", "e", "fill:red"},
        {"#a ~ rect { fill: red }", "b", ""},
        {"g + ellipse, .nothing { fill: red }", "e", "fill:red"},
        {".x.y { fill: red }", "a", "fill:red;stroke:black"},
        {".x.z { fill: red }", "a", "stroke:black"},
        {"[data-k|=one] { fill: red }", "c", "fill:red"},
        {"[data-k^=\"one\"][data-k$='two'] { fill: red }", "c", "fill:red"},
        {"[data-k~=two] { fill: red }", "c", ""},
        {":root > g > * { fill: red }", "b", "fill:red"},
        // Cascade: specificity, then order; the element's own style after the sheet, the
        // sheet's important declarations last.
        {"#a { fill: red } rect { fill: blue }", "a", "fill:blue;fill:red;stroke:black"},
        {"rect { fill: red } rect { fill: blue }", "b", "fill:red;fill:blue"},
        {"rect { stroke: red !important; fill: blue }", "a",
         "fill:blue;stroke:black;stroke:red !important"},
        {"/* a, b { } */ rect { fill: /* red */ blue }", "b", "fill:blue"},
    };
    // Each case parses a new document, since inlining changes it in place.
    for (auto& c : cases) {
        Resolved r(c.css);
        EXPECT_EQ(r.style(c.id), c.style) << c.css << " on #" << c.id;
    }
}

struct SheetCase {
    const char* css;
    const char* kept;  // what stays in the sheet
};

// What it cannot resolve stays in the sheet, whole rule by whole rule; a sheet left empty goes.
TEST(StyleSheets, RulesNotReadStayInTheSheet) {
    // One selector that cannot be resolved keeps its whole rule: "rect:hover, circle" is not
    // split. What stays keeps its wording, with a newline after each rule.
    const SheetCase cases[] = {
        {"rect { fill: red } g > circle { fill: blue }", "(none)"},
        {"@media print { rect { fill: red } } circle { fill: blue }",
         "@media print { rect { fill: red } }\n"},
        {"@import url(a.css); rect { fill: red }", "@import url(a.css);\n"},
        {"rect:hover, circle { fill: red }", "rect:hover, circle { fill: red }\n"},
        {"rect::before { fill: red }", "rect::before { fill: red }\n"},
        {"svg|rect { fill: red }", "svg|rect { fill: red }\n"},
        {"rect > > circle { fill: red }", "rect > > circle { fill: red }\n"},
    };
    for (auto& c : cases) {
        Resolved r(c.css);
        EXPECT_EQ(r.sheet(), c.kept) << c.css;
    }
    // The first rule stays behind, so c gets no fill although a plain circle could be matched. The
    // rule after it is still inlined.
    Resolved partly("rect:hover, circle { fill: red } circle { stroke: blue }");
    EXPECT_EQ(partly.style("c"), "stroke:blue");
}

}  // namespace
