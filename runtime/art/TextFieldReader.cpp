/*
 * Turns an SVG text element into a text field's template and works out where the field's box lies.
 * The text is gathered first, as one line or as one per tspan, with white space collapsed. Format
 * values are then looked up from the first tspan outwards through its ancestors, and size, width
 * and alignment must be settled before the box is placed, since its offsets depend on them. Bad
 * values are reported through the caller's callback, which has to throw because the code after it
 * relies on not being reached.
 */
#include "art/TextFieldReader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

#include "art/Attributes.h"

namespace rt {

namespace {

using svg::BadValue;

constexpr double kMinFontSize = 1, kMaxFontSize = 1000;

// A property of a text element as SVG resolves it: style before attribute, inherited.
std::string property(pugi::xml_node n, const char* name) {
    // The climb ends at the document node, which is not an element; a property set nowhere gives
    // an empty string.
    for (; n && n.type() == pugi::node_element; n = n.parent()) {
        std::string v = svg::styleProperty(n.attribute("style").value(), name);
        if (!v.empty()) return v;
        if (auto a = n.attribute(name)) return a.value();
    }
    return {};
}

// Leading and trailing white space is dropped, since a space is written only between two kept
// characters: "  a \n b " becomes "a b".
std::string collapse(const std::string& s) {
    std::string out;
    bool space = false;
    for (char ch : s) {
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += ch;
    }
    return out;
}

std::string textOf(pugi::xml_node n) {
    std::string s;
    for (auto c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            s += c.value();
        else if (c.type() == pugi::node_element)
            s += textOf(c);
    }
    return s;
}

}  // namespace

Matrix readTextField(pugi::xml_node c, TextTemplate& t, const NodeFailure& fail) {
    // Lines are tspans of their own line (Inkscape's sodipodi:role="line" or their own y).
    std::vector<std::string> lines;
    bool byLine = false;
    for (auto span = c.child("tspan"); span; span = span.next_sibling("tspan"))
        if (span.attribute("y") ||
            std::string_view(span.attribute("sodipodi:role").value()) == "line")
            byLine = true;
    // Once one tspan marks a line, each direct tspan becomes a line, even an empty one, and
    // character data between them is left out.
    if (byLine) {
        for (auto n = c.first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_element && std::string_view(n.name()) == "tspan")
                lines.push_back(collapse(textOf(n)));
    } else {
        lines.push_back(collapse(textOf(c)));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) t.text += (i ? "\n" : "") + lines[i];

    pugi::xml_node styled = c;
    if (auto span = c.child("tspan")) styled = span;  // Inkscape styles the first line
    auto get = [&](const char* name) { return property(styled, name); };
    try {
        if (auto v = get("font-size"); !v.empty()) {
            t.format.size = svg::parseLength(v);
            if (t.format.size < kMinFontSize || t.format.size > kMaxFontSize)
                fail(c, "font-size " + v + " is outside 1..1000");
        }
        std::string w = get("font-weight");
        // The digit test keeps words such as "normal" from parseNumber; of the numeric weights,
        // 600 and up are bold.
        t.format.bold = w == "bold" || w == "bolder" ||
                        (!w.empty() && std::isdigit(static_cast<unsigned char>(w[0])) &&
                         svg::parseNumber(w) >= 600);
        if (auto v = get("fill"); !v.empty() && v != "none") t.format.color = svg::parseColor(v);
        // Must follow the fill, whose assignment replaces the whole color. The opacity goes into
        // the top byte: 0.5 gives 128, or 0x80.
        if (auto v = get("fill-opacity"); !v.empty()) {
            double a = std::clamp(svg::parseNumber(v), 0.0, 1.0);
            t.format.color =
                (t.format.color & 0xffffffu) | static_cast<std::uint32_t>(a * 255 + 0.5) << 24;
        }
        if (c.attribute("data-width"))
            t.width = svg::parseLength(c.attribute("data-width").value());
        if (c.attribute("data-wrap")) t.wrap = svg::parseFlag(c.attribute("data-wrap").value());
    } catch (const BadValue& e) {
        fail(c, e.what());
    }
    // A width of 0 stands for a field that fits its text, so an explicit one must be positive.
    if (c.attribute("data-width") && t.width <= 0) fail(c, "data-width must be above 0");
    if (t.wrap && t.width <= 0) fail(c, "data-wrap needs a data-width");
    std::string anchor = get("text-anchor");
    using Align = TextFormat::Align;
    t.format.align = anchor == "middle" ? Align::Center
                     : anchor == "end"  ? Align::Right
                                        : Align::Left;

    // The first number of a coordinate list such as x="10 20 30".
    auto first = [&](pugi::xml_node n, const char* name) {
        std::string_view t = svg::trim(n.attribute(name).value());
        try {
            return svg::parseNumber(t.substr(0, t.find_first_of(" ,")));
        } catch (const BadValue&) {
            return 0.0;
        }
    };
    pugi::xml_node span = c.child("tspan");
    // Each coordinate falls back to the first tspan on its own, and to 0 when neither has it.
    double ax = c.attribute("x") ? first(c, "x") : span ? first(span, "x") : 0;
    double ay = c.attribute("y") ? first(c, "y") : span ? first(span, "y") : 0;
    // The field's box: a 2-unit gutter around the text, the first baseline one ascent of
    // Liberation Sans (0.905 em) below the gutter.
    double top = ay - 2 - 0.905 * t.format.size;
    double left = ax;
    if (t.width > 0) {
        // With x 50 and width 100, left is 0 centered, -48 right-aligned and 48 left-aligned.
        left = t.format.align == Align::Center  ? ax - t.width / 2
               : t.format.align == Align::Right ? ax - t.width + 2
                                                : ax - 2;
    } else {
        // The text's width is not known here, so centered and right-aligned fields return the x of
        // their center or right edge instead of their left.
        left = t.format.align == Align::Center  ? ax
               : t.format.align == Align::Right ? ax + 2
                                                : ax - 2;
    }
    return Matrix{1, 0, 0, 1, left, top};
}

}  // namespace rt
