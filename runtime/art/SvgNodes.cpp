#include "art/SvgNodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "art/Attributes.h"

namespace rt::svg {

namespace {

// How far librsvg's ink rectangle of an element is its drawn extent: loose under rotation,
// clip paths and masks (not applied), for images (their box), strokes and shapes without
// area; too small
// under filters (left out), with markers (left out) and for an image with a transform of its
// own; unknown for <use>, whose content lies elsewhere.
SvgArt::Ink inkOf(pugi::xml_node n) {
    auto worst = SvgArt::Ink::Exact;
    auto note = [&](SvgArt::Ink i) { worst = std::max(worst, i); };
    auto property = [&](const char* p) {
        std::string v = n.attribute(p).value();
        if (v.empty()) v = svg::styleProperty(n.attribute("style").value(), p);
        return !v.empty() && v != "none";
    };
    if (property("filter") || localName(n.name()) == "use") note(SvgArt::Ink::Unknown);
    // librsvg's ink leaves out the markers drawn at a path's vertices.
    for (auto* p : {"marker", "marker-start", "marker-mid", "marker-end"})
        if (property(p)) note(SvgArt::Ink::Unknown);
    // librsvg gives an image no ink: its box holds it, measured without the image's own
    // transform.
    std::string_view name = localName(n.name());
    if (name == "image") note(n.attribute("transform") ? SvgArt::Ink::Unknown : SvgArt::Ink::Loose);
    // A shape with nothing to fill gets an ink rectangle that takes in the origin of its
    // user space (the empty fill's box) along with its stroke.
    if (name == "line" || (name == "path" && !svg::pathEnclosesArea(n.attribute("d").value())) ||
        ((name == "polyline" || name == "polygon") &&
         !svg::pointsEncloseArea(n.attribute("points").value())))
        note(SvgArt::Ink::Loose);
    // A stroke's ink leaves out what librsvg's coarse pen misses: thin round caps and joins.
    if (property("clip-path") || property("mask") || property("stroke")) note(SvgArt::Ink::Loose);
    if (auto t = n.attribute("transform")) {
        try {
            Matrix m = svg::parseTransform(t.value());
            if (std::abs(m.b) > 1e-12 || std::abs(m.c) > 1e-12) note(SvgArt::Ink::Loose);
        } catch (const BadValue&) {
            note(SvgArt::Ink::Unknown);
        }
    }
    return worst;
}
SvgArt::Ink inkOfSubtree(pugi::xml_node n) {
    auto worst = inkOf(n);
    for (auto c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && isGraphic(localName(c.name())))
            worst = std::max(worst, inkOfSubtree(c));
    return worst;
}

bool paintsWithServer(pugi::xml_node n) {
    for (auto* p : {"fill", "stroke"})
        if (own(n, p).find("url(") != std::string::npos) return true;
    return false;
}
bool stripsDrawAsWhole(pugi::xml_node n) {
    std::string_view name = localName(n.name());
    if (name == "text" || name == "image" || paintsWithServer(n)) return false;
    for (auto c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && isGraphic(localName(c.name())) &&
            !stripsDrawAsWhole(c))
            return false;
    return true;
}

}  // namespace

int elementsIn(pugi::xml_node n, int upTo) {
    std::string_view name = localName(n.name());
    if (name == "image" || name == "text") return upTo;
    int count = 1;
    for (auto c = n.first_child(); c && count < upTo; c = c.next_sibling())
        if (c.type() == pugi::node_element) count += elementsIn(c, upTo - count);
    return count;
}

std::size_t weightOf(pugi::xml_node n) {
    constexpr std::size_t kPerElement = 16;
    std::size_t weight = 0;
    std::vector<pugi::xml_node> todo{n};
    while (!todo.empty()) {
        pugi::xml_node e = todo.back();
        todo.pop_back();
        if (e.type() == pugi::node_pcdata || e.type() == pugi::node_cdata) {
            weight += std::strlen(e.value());
            continue;
        }
        if (e.type() != pugi::node_element) continue;
        weight += kPerElement;
        for (auto a : e.attributes()) weight += std::strlen(a.value());
        for (auto c = e.first_child(); c; c = c.next_sibling()) todo.push_back(c);
    }
    return weight;
}

SvgArt::Ink inkOfPiece(SvgArt::Ink ink, int elements) {
    return elements >= kMeasuredByDrawing ? SvgArt::Ink::Unknown : ink;
}

bool drawsInStrips(pugi::xml_node n) {
    for (auto p = n.parent(); p && p.type() == pugi::node_element; p = p.parent())
        if (paintsWithServer(p)) return false;
    return stripsDrawAsWhole(n);
}

std::string_view localName(const char* name) {
    std::string_view n(name);
    if (n.substr(0, 4) == "svg:") n.remove_prefix(4);
    return n;
}

bool isGraphic(std::string_view n) {
    static const std::set<std::string_view> graphic = {
        "g",    "a",        "switch",  "svg",  "path",  "rect", "circle",       "ellipse",
        "line", "polyline", "polygon", "text", "image", "use",  "foreignObject"};
    return graphic.count(n) > 0;
}

bool isGroup(std::string_view n) {
    return n == "g" || n == "a";
}

pugi::xml_node tooDeep(pugi::xml_node root) {
    pugi::xml_node n = root;
    int depth = 1;
    while (true) {
        if (n.type() == pugi::node_element && depth > kMaxDepth) return n;
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        while (n != root && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n == root) return {};
        n = n.next_sibling();
    }
}

pugi::xml_attribute linkOf(pugi::xml_node use) {
    for (auto a : use.attributes()) {
        std::string_view n(a.name());
        if (n == "href" || (n.size() > 5 && n.substr(n.size() - 5) == ":href")) return a;
    }
    return {};
}

bool masked(pugi::xml_node n) {
    std::string v = own(n, "mask");
    return !v.empty() && v != "none";
}

std::string own(pugi::xml_node n, const char* name) {
    std::string v = svg::styleProperty(n.attribute("style").value(), name);
    if (v.empty()) v = n.attribute(name).value();
    return std::string(svg::trim(v));
}

bool isolates(pugi::xml_node n) {
    auto set = [&](const char* p, const char* none) {
        std::string v = own(n, p);
        return !v.empty() && v != none;
    };
    if (set("filter", "none") || set("mask", "none") || set("mix-blend-mode", "normal") ||
        own(n, "isolation") == "isolate")
        return true;
    std::string o = own(n, "opacity");
    try {
        return !o.empty() && svg::parseNumber(o) < 1;
    } catch (const BadValue&) {
        return false;
    }
}

bool mixes(pugi::xml_node n) {
    std::string v = own(n, "mix-blend-mode");
    return !v.empty() && v != "normal";
}

SvgArt::Ink inkOfElement(pugi::xml_node n) {
    auto worst = inkOfSubtree(n);
    for (auto p = n.parent(); p && p.type() == pugi::node_element; p = p.parent())
        worst = std::max(worst, inkOf(p));
    return worst;
}

}  // namespace rt::svg
