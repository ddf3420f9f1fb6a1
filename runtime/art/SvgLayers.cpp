/*
 * Answers two separate questions about an element tree: where blending ties art to what is drawn
 * before it, and which elements need a scratch surface. For the first, findLayers must run before
 * the others, since it fills the id map and layer set that blendHorizon reads as it walks a layer
 * in drawing order. The second works straight from the nodes and the caller's id map, which is
 * held by reference and must outlive this object; it looks down through the subtree, up through
 * the ancestors and across into linked patterns.
 */
#include "art/SvgLayers.h"

#include <vector>

#include "art/Attributes.h"
#include "art/SvgNodes.h"

namespace rt {

using svg::BadValue;
using svg::isGraphic;
using svg::isGroup;
using svg::isolates;
using svg::localName;
using svg::mixes;
using svg::own;

void SvgLayers::findLayers(pugi::xml_node root, const std::string& bytes) {
    // A plain text search spares most of the work: without either word, both containers stay empty
    // and isolated() answers false for any node.
    if (bytes.find("mix-blend-mode") == std::string::npos &&
        bytes.find("Background") == std::string::npos)
        return;
    blending_ = true;
    std::vector<pugi::xml_node> todo{root};
    while (!todo.empty()) {
        pugi::xml_node n = todo.back();
        todo.pop_back();
        for (auto c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            // emplace keeps the first element met under a repeated id. A node's children are all
            // taken before the walk goes deeper, so that need not be the first in document order.
            if (auto id = c.attribute("id"); id && *id.value()) byId_.emplace(id.value(), c);
            if (isolates(c)) layers_.insert(c);
            todo.push_back(c);
        }
    }
}

bool SvgLayers::readsBackground(pugi::xml_node n) const {
    std::string v = own(n, "filter");
    auto at = v.find("url(");
    if (at == std::string::npos) return false;
    std::string_view ref(v);
    ref = ref.substr(at + 4, ref.find(')', at) - at - 4);
    ref = svg::trim(ref);
    if (!ref.empty() && (ref.front() == '\'' || ref.front() == '"')) ref = ref.substr(1);
    if (!ref.empty() && (ref.back() == '\'' || ref.back() == '"')) ref.remove_suffix(1);
    if (ref.empty() || ref.front() != '#') return false;
    auto it = byId_.find(std::string(ref.substr(1)));
    if (it == byId_.end()) return false;
    for (auto p = it->second.first_child(); p; p = p.next_sibling())
        for (auto* input : {"in", "in2"}) {
            std::string_view i = svg::trim(p.attribute(input).value());
            if (i == "BackgroundImage" || i == "BackgroundAlpha") return true;
        }
    return false;
}

pugi::xml_node SvgLayers::blendHorizon(pugi::xml_node layer, bool document,
                                       pugi::xml_node& blender) const {
    pugi::xml_node horizon;
    bool drawn = false;
    for (auto c = layer.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || !isGraphic(localName(c.name()))) continue;
        // Later finds overwrite earlier ones, and `drawn` carries over from child to child, so the
        // last blending child wins.
        if (blendsAfter(c, document, true, drawn, blender)) horizon = c;
    }
    return horizon;
}

// Walks `n` in drawing order; `drawn` tells whether art came before it on the layer.
bool SvgLayers::blendsAfter(pugi::xml_node n, bool document, bool onLayer, bool& drawn,
                            pugi::xml_node& blender) const {
    bool found = false;
    if (drawn && ((onLayer && mixes(n)) || (document && readsBackground(n)))) {
        found = true;
        blender = n;
    }
    // Inside an isolated element mix-blend-mode no longer reaches the outer layer, so the walk
    // goes in there only when `document` is set, looking for filters that read the background.
    bool inner = onLayer && !layers_.count(n);
    if (isGroup(localName(n.name())) && (inner || document))
        for (auto c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element && isGraphic(localName(c.name())))
                found = blendsAfter(c, document, inner, drawn, blender) || found;
    // Set only after the children are walked, so the first child of the first group still sees
    // nothing drawn before it.
    drawn = true;
    return found;
}

// Whether librsvg draws the element through a scratch surface of the document's size.
// A <use> counts as one: what it draws lies elsewhere; so does a pattern it paints with
// whose tile does.
bool SvgLayers::layer(pugi::xml_node n, int depth) const {
    if (localName(n.name()) == "use" || paintsWithLayers(n, depth)) return true;
    for (auto* p : {"filter", "mask", "clip-path"}) {
        std::string v = own(n, p);
        if (!v.empty() && v != "none") return true;
    }
    std::string blend = own(n, "mix-blend-mode");
    if (!blend.empty() && blend != "normal") return true;
    if (own(n, "isolation") == "isolate") return true;
    std::string o = own(n, "opacity");
    if (o.empty()) return false;
    try {
        // An opacity of 0.5 needs a surface and 1 does not; one that cannot be parsed is counted
        // as needing it.
        return svg::parseNumber(o) < 1;
    } catch (const BadValue&) {
        return true;
    }
}
bool SvgLayers::layeredSubtree(pugi::xml_node n, int depth) const {
    if (layer(n, depth)) return true;
    for (auto c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && isGraphic(localName(c.name())) &&
            layeredSubtree(c, depth))
            return true;
    return false;
}

pugi::xml_node SvgLayers::linked(std::string_view v) const {
    auto at = v.find("url(");
    if (at == std::string_view::npos) return {};
    // For "url('#p1')" this cuts out '#p1' with its quotes, and the steps below leave p1 as the
    // key to look up.
    v = v.substr(at + 4, v.find(')', at) - at - 4);
    v = svg::trim(v);
    if (!v.empty() && (v.front() == '\'' || v.front() == '"')) v.remove_prefix(1);
    if (!v.empty() && (v.back() == '\'' || v.back() == '"')) v.remove_suffix(1);
    if (v.size() < 2 || v.front() != '#') return {};
    auto it = elements_.find(std::string(v.substr(1)));
    return it == elements_.end() ? pugi::xml_node{} : it->second;
}

bool SvgLayers::paintsWithLayers(pugi::xml_node n, int depth) const {
    constexpr int kMaxDepth = 4;  // patterns painted with patterns, as far as is plausible
    // Each pattern entered adds one to the depth, so a pattern that paints with itself ends here
    // instead of recursing forever. The hop limit below does the same for href links that form a
    // ring.
    if (depth >= kMaxDepth) return false;
    for (auto* p : {"fill", "stroke"}) {
        pugi::xml_node server = linked(own(n, p));
        // A pattern without content of its own takes that of the one it links to.
        for (int hops = 0; server && localName(server.name()) == "pattern" && hops < 8; ++hops) {
            for (auto c = server.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element && isGraphic(localName(c.name())) &&
                    layeredSubtree(c, depth + 1))
                    return true;
            pugi::xml_attribute href;
            for (auto a : server.attributes()) {
                std::string_view name(a.name());
                if (name == "href" || (name.size() > 5 && name.substr(name.size() - 5) == ":href"))
                    href = a;
            }
            // Wrapped as url(...) so that linked() can resolve it; an href that does not start
            // with # gives a null node and ends the loop.
            server = href ? linked("url(" + std::string(href.value()) + ")") : pugi::xml_node{};
        }
    }
    return false;
}

bool SvgLayers::layered(pugi::xml_node n) const {
    return layeredSubtree(n) || underLayer(n);
}

bool SvgLayers::hasMarkers() const {
    // Only a marker with an id can be drawn (a property links to it).
    for (auto& [id, n] : elements_)
        if (localName(n.name()) == "marker") return true;
    return false;
}

bool SvgLayers::underLayer(pugi::xml_node n) const {
    // Tests the ancestors alone, not their other children, so a filter on a sibling does not
    // count.
    for (auto p = n.parent(); p && p.type() == pugi::node_element; p = p.parent())
        if (layer(p)) return true;
    return false;
}

}  // namespace rt
