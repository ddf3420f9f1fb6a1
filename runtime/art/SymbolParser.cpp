#include "art/SymbolParser.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "art/ArtError.h"
#include "art/Attributes.h"
#include "art/StyleSheet.h"
#include "art/SvgArt.h"
#include "art/TextLimits.h"
#include "log/DebugLog.h"

namespace rt {

namespace {

using svg::BadValue;
using svg::FrameSet;

// The attributes this format adds to SVG.
constexpr const char* kDataAttributes[] = {"data-frames", "data-labels", "data-on",
                                           "data-keys",   "data-symbol", "data-visible",
                                           "data-width",  "data-wrap"};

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

// libxml2, which librsvg reads with, takes 257 levels; a run's wrapper group may add one.
constexpr int kMaxDepth = 256;
constexpr double kMinFontSize = 1, kMaxFontSize = 1000;

// The first element nested deeper than kMaxDepth levels (the root is level 1), or null.
// Walked without recursion: the file may nest far deeper than the stack allows.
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

// A run of unnamed art being collected: consecutive elements on the same frames. Segments
// are runs of siblings, split where the run goes into or out of an unnamed group.
struct Run {
    bool open = false;
    FrameSet frames;
    double opacity = 1;  // of the unnamed groups it lies in
    std::vector<std::vector<pugi::xml_node>> segments;
};

// The named node whose content is being read.
struct Scope {
    Scope(NodeTemplate& n, Matrix toLocal, int f) : node(n), docToLocal(toLocal), frames(f) {}
    NodeTemplate& node;
    Matrix docToLocal;
    int frames;
    Run run;
    bool newSegment = true;
    std::map<std::string, std::vector<FrameSet>> names;
    std::vector<std::shared_ptr<const ChildTemplate>> children;
    pugi::xml_node element;  // the named element (none for the root)
    bool saidTurned = false;
};

class Walker {
  public:
    Walker(const std::string& label, const std::string& bytes, std::shared_ptr<SvgFile> file,
           std::shared_ptr<ArtContext> context, const TimelineMaker& makeTimeline)
        : label_(label),
          bytes_(bytes),
          file_(std::move(file)),
          context_(std::move(context)),
          makeTimeline_(makeTimeline) {}

    void setFile(std::shared_ptr<SvgFile> file) { file_ = std::move(file); }

    void setPrefix(const std::string& prefix) {
        labelAttr_ = prefix + ":label";
        groupModeAttr_ = prefix + ":groupmode";
    }

    void collectIds(pugi::xml_node n) {
        for (auto c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            if (auto id = c.attribute("id")) {
                ids_.insert(id.value());
                elements_.emplace(id.value(), c);
            }
            collectIds(c);
        }
    }

    // A <use> draws a copy of what it links to as the file has it, but splitting takes the
    // opacity off named elements and the groups around them: what a <use> links to that holds
    // a named element is kept as written, in <defs> of its own, and the <use> links there.
    void keepLinkedOriginals(pugi::xml_node root) {
        std::map<std::string, pugi::xml_node> byId;
        std::vector<pugi::xml_node> uses, todo{root};
        while (!todo.empty()) {
            pugi::xml_node n = todo.back();
            todo.pop_back();
            for (auto c = n.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                if (auto id = c.attribute("id"); id && *id.value()) byId.emplace(id.value(), c);
                if (localName(c.name()) == "use") uses.push_back(c);
                todo.push_back(c);
            }
        }
        std::map<std::string, std::string> copies;  // original id to the id of its copy
        pugi::xml_node defs;
        for (std::size_t i = 0; i < uses.size(); ++i) {
            pugi::xml_attribute link = linkOf(uses[i]);
            std::string_view ref = svg::trim(link.value());
            if (ref.size() < 2 || ref.front() != '#') continue;
            std::string target(ref.substr(1));
            auto found = copies.find(target);
            if (found == copies.end()) {
                auto it = byId.find(target);
                if (it == byId.end() || !holdsNamed(it->second)) continue;
                if (!defs) {
                    std::string_view rootName(root.name());
                    defs = root.append_child(rootName.substr(0, 4) == "svg:" ? "svg:defs" : "defs");
                }
                pugi::xml_node copy = defs.append_copy(it->second);
                // Fresh ids keep them unique; links inside the copy still reach the originals,
                // which draw alike. A <use> inside it links to a copy in turn.
                std::vector<pugi::xml_node> inner{copy};
                while (!inner.empty()) {
                    pugi::xml_node n = inner.back();
                    inner.pop_back();
                    if (auto id = n.attribute("id")) id.set_value(newId().c_str());
                    if (localName(n.name()) == "use") uses.push_back(n);
                    for (auto c = n.first_child(); c; c = c.next_sibling())
                        if (c.type() == pugi::node_element) inner.push_back(c);
                }
                found = copies.emplace(target, copy.attribute("id").value()).first;
            }
            link.set_value(("#" + found->second).c_str());
        }
    }

    static pugi::xml_attribute linkOf(pugi::xml_node use) {
        for (auto a : use.attributes()) {
            std::string_view n(a.name());
            if (n == "href" || (n.size() > 5 && n.substr(n.size() - 5) == ":href")) return a;
        }
        return {};
    }

    bool holdsNamed(pugi::xml_node n) const {
        if (named(n)) return true;
        for (auto c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element && holdsNamed(c)) return true;
        return false;
    }

    [[noreturn]] void fail(pugi::xml_node n, const std::string& what) const {
        throw ArtError(label_ + ": " + describe(n) + ": " + what);
    }

    int lineOf(pugi::xml_node n) const {
        auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, n.offset_debug()));
        offset = std::min(offset, bytes_.size());
        return 1 + static_cast<int>(std::count(
                       bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    }

    std::string describe(pugi::xml_node n) const {
        std::string what;
        if (auto l = n.attribute(labelAttr_.c_str()); l && *l.value())
            what = "element '" + std::string(l.value()) + "'";
        else if (auto id = n.attribute("id"); id && *id.value())
            what = "element #" + std::string(id.value());
        else
            what = "<" + std::string(n.name()) + ">";
        return what + " (line " + std::to_string(lineOf(n)) + ")";
    }

    bool named(pugi::xml_node n) const {
        auto l = n.attribute(labelAttr_.c_str());
        if (!l || !*l.value()) return false;
        // Inkscape layers only organise the drawing: their label is no instance name.
        return std::string_view(n.attribute(groupModeAttr_.c_str()).value()) != "layer";
    }

    // Whether an unnamed group holds anything that must be read one by one: named elements
    // or elements that carry the format's attributes.
    bool needsSplit(pugi::xml_node g) const {
        if (masked(g)) return false;
        for (auto c = g.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || !isGraphic(localName(c.name()))) continue;
            if (named(c)) return true;
            for (auto* a : kDataAttributes)
                if (c.attribute(a)) return true;
            if (isGroup(localName(c.name())) && needsSplit(c)) return true;
        }
        return false;
    }

    // librsvg draws nothing of an element whose ancestor has a mask when it is drawn on its
    // own, so a masked group is drawn whole, as one piece of art.
    static bool masked(pugi::xml_node n) {
        std::string v = own(n, "mask");
        return !v.empty() && v != "none";
    }

    // A property as the element itself sets it: its style before its attribute.
    static std::string own(pugi::xml_node n, const char* name) {
        std::string v = svg::styleProperty(n.attribute("style").value(), name);
        if (v.empty()) v = n.attribute(name).value();
        return std::string(svg::trim(v));
    }

    // The named elements and format attributes in a piece of art drawn whole: they are art like
    // the rest, which is said once. `nodes` are the piece's elements, `self` whether they count
    // themselves or only what is inside them.
    void warnWhole(pugi::xml_node about, const std::vector<pugi::xml_node>& nodes, bool self,
                   const std::string& why) const {
        std::vector<std::string> names;
        bool data = false;
        // The piece's own elements still keep to their frames.
        auto note = [&](pugi::xml_node c, bool top) {
            if (named(c))
                names.push_back("'" + std::string(c.attribute(labelAttr_.c_str()).value()) + "'");
            for (auto* a : kDataAttributes)
                if (c.attribute(a) && !(top && std::string_view(a) == "data-on")) data = true;
        };
        std::vector<pugi::xml_node> todo;
        for (auto n : nodes) {
            if (self) note(n, true);
            todo.push_back(n);
        }
        while (!todo.empty()) {
            pugi::xml_node n = todo.back();
            todo.pop_back();
            for (auto c = n.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element || !isGraphic(localName(c.name()))) continue;
                note(c, false);
                todo.push_back(c);
            }
        }
        if (names.empty() && !data) return;
        std::string list;
        for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
        DebugLog::warn("art: " + label_ + ": " + describe(about) + ": " + why +
                       (list.empty() ? std::string() : " (the names " + list + " name nothing)") +
                       (data ? "; its data- attributes are not read" : ""));
    }

    void warnMasked(pugi::xml_node g) const {
        warnWhole(g, {g}, false, "a masked group is drawn whole, so what is inside it is its art");
    }

    // Blending. An element with a mix-blend-mode blends with what is drawn before it on the
    // layer it lies on (that of its nearest ancestor that librsvg draws on a layer of its own,
    // or the document's); a filter reading BackgroundImage reads everything drawn before it.
    // Drawn in a piece of its own, it would blend with transparency instead, so everything
    // from the start of that layer up to it is drawn as one piece, as the file draws it.

    // Found once per file, and only in files that mention blending at all.
    void findLayers(pugi::xml_node root) {
        if (bytes_.find("mix-blend-mode") == std::string::npos &&
            bytes_.find("Background") == std::string::npos)
            return;
        blending_ = true;
        std::vector<pugi::xml_node> todo{root};
        while (!todo.empty()) {
            pugi::xml_node n = todo.back();
            todo.pop_back();
            for (auto c = n.first_child(); c; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                if (auto id = c.attribute("id"); id && *id.value()) byId_.emplace(id.value(), c);
                if (isolates(c)) layers_.insert(c);
                todo.push_back(c);
            }
        }
    }

    // Whether librsvg draws the element on a layer of its own, composed when it is done.
    static bool isolates(pugi::xml_node n) {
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

    static bool mixes(pugi::xml_node n) {
        std::string v = own(n, "mix-blend-mode");
        return !v.empty() && v != "normal";
    }

    bool readsBackground(pugi::xml_node n) const {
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

    // The child of `layer` that holds the last element blending with art drawn before it on
    // that layer (null when none does); `blender` is that element.
    pugi::xml_node blendHorizon(pugi::xml_node layer, bool document, pugi::xml_node& blender) {
        pugi::xml_node horizon;
        bool drawn = false;
        for (auto c = layer.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || !isGraphic(localName(c.name()))) continue;
            if (blendsAfter(c, document, true, drawn, blender)) horizon = c;
        }
        return horizon;
    }

    // Walks `n` in drawing order; `drawn` tells whether art came before it on the layer.
    bool blendsAfter(pugi::xml_node n, bool document, bool onLayer, bool& drawn,
                     pugi::xml_node& blender) const {
        bool found = false;
        if (drawn && ((onLayer && mixes(n)) || (document && readsBackground(n)))) {
            found = true;
            blender = n;
        }
        bool inner = onLayer && !layers_.count(n);
        if (isGroup(localName(n.name())) && (inner || document))
            for (auto c = n.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element && isGraphic(localName(c.name())))
                    found = blendsAfter(c, document, inner, drawn, blender) || found;
        drawn = true;
        return found;
    }

    Matrix transformOf(pugi::xml_node n) const {
        auto t = n.attribute("transform");
        if (!t) return {};
        try {
            return svg::parseTransform(t.value());
        } catch (const BadValue& e) {
            fail(n, e.what());
        }
    }

    template <class F>
    auto attr(pugi::xml_node n, const char* name, F parse) const {
        try {
            return parse(std::string_view(n.attribute(name).value()));
        } catch (const BadValue& e) {
            fail(n, std::string(name) + " " + e.what());
        }
    }

    // How far librsvg's ink rectangle of an element is its drawn extent: loose under rotation,
    // clip paths and masks (not applied), for images (their box), strokes and shapes without
    // area; too small
    // under filters (left out) and for an image with a transform of its own; unknown for <use>,
    // whose content lies elsewhere.
    static SvgArt::Ink inkOf(pugi::xml_node n) {
        auto worst = SvgArt::Ink::Exact;
        auto note = [&](SvgArt::Ink i) { worst = std::max(worst, i); };
        auto property = [&](const char* p) {
            std::string v = n.attribute(p).value();
            if (v.empty()) v = svg::styleProperty(n.attribute("style").value(), p);
            return !v.empty() && v != "none";
        };
        if (property("filter") || localName(n.name()) == "use") note(SvgArt::Ink::Unknown);
        // librsvg gives an image no ink: its box holds it, measured without the image's own
        // transform.
        std::string_view name = localName(n.name());
        if (name == "image")
            note(n.attribute("transform") ? SvgArt::Ink::Unknown : SvgArt::Ink::Loose);
        // A shape with nothing to fill gets an ink rectangle that takes in the origin of its
        // user space (the empty fill's box) along with its stroke.
        if (name == "line" ||
            (name == "path" && !svg::pathEnclosesArea(n.attribute("d").value())) ||
            ((name == "polyline" || name == "polygon") &&
             !svg::pointsEncloseArea(n.attribute("points").value())))
            note(SvgArt::Ink::Loose);
        // A stroke's ink leaves out what librsvg's coarse pen misses: thin round caps and joins.
        if (property("clip-path") || property("mask") || property("stroke"))
            note(SvgArt::Ink::Loose);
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
    static SvgArt::Ink inkOfSubtree(pugi::xml_node n) {
        auto worst = inkOf(n);
        for (auto c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element && isGraphic(localName(c.name())))
                worst = std::max(worst, inkOfSubtree(c));
        return worst;
    }
    // Ancestors count too: their transforms, clips and filters apply to the element.
    static SvgArt::Ink inkOfElement(pugi::xml_node n) {
        auto worst = inkOfSubtree(n);
        for (auto p = n.parent(); p && p.type() == pugi::node_element; p = p.parent())
            worst = std::max(worst, inkOf(p));
        return worst;
    }

    // Whether librsvg draws the element through a scratch surface of the document's size.
    // A <use> counts as one: what it draws lies elsewhere; so does a pattern it paints with
    // whose tile does.
    bool layer(pugi::xml_node n, int depth = 0) const {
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
            return svg::parseNumber(o) < 1;
        } catch (const BadValue&) {
            return true;
        }
    }
    bool layeredSubtree(pugi::xml_node n, int depth = 0) const {
        if (layer(n, depth)) return true;
        for (auto c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element && isGraphic(localName(c.name())) &&
                layeredSubtree(c, depth))
                return true;
        return false;
    }

    // The element a property's "url(#id)" links to, or none.
    pugi::xml_node linked(std::string_view v) const {
        auto at = v.find("url(");
        if (at == std::string_view::npos) return {};
        v = v.substr(at + 4, v.find(')', at) - at - 4);
        v = svg::trim(v);
        if (!v.empty() && (v.front() == '\'' || v.front() == '"')) v.remove_prefix(1);
        if (!v.empty() && (v.back() == '\'' || v.back() == '"')) v.remove_suffix(1);
        if (v.size() < 2 || v.front() != '#') return {};
        auto it = elements_.find(std::string(v.substr(1)));
        return it == elements_.end() ? pugi::xml_node{} : it->second;
    }

    bool paintsWithLayers(pugi::xml_node n, int depth) const {
        constexpr int kMaxDepth = 4;  // patterns painted with patterns, as far as is plausible
        if (depth >= kMaxDepth) return false;
        for (auto* p : {"fill", "stroke"}) {
            pugi::xml_node server = linked(own(n, p));
            // A pattern without content of its own takes that of the one it links to.
            for (int hops = 0; server && localName(server.name()) == "pattern" && hops < 8;
                 ++hops) {
                for (auto c = server.first_child(); c; c = c.next_sibling())
                    if (c.type() == pugi::node_element && isGraphic(localName(c.name())) &&
                        layeredSubtree(c, depth + 1))
                        return true;
                pugi::xml_attribute href;
                for (auto a : server.attributes()) {
                    std::string_view name(a.name());
                    if (name == "href" ||
                        (name.size() > 5 && name.substr(name.size() - 5) == ":href"))
                        href = a;
                }
                server = href ? linked("url(" + std::string(href.value()) + ")") : pugi::xml_node{};
            }
        }
        return false;
    }

    bool layered(pugi::xml_node n) const {
        if (layeredSubtree(n)) return true;
        for (auto p = n.parent(); p && p.type() == pugi::node_element; p = p.parent())
            if (layer(p)) return true;
        return false;
    }

    std::string idOf(pugi::xml_node n) {
        auto id = n.attribute("id");
        if (id && *id.value()) return id.value();
        std::string fresh = newId();
        n.append_attribute("id") = fresh.c_str();
        return fresh;
    }

    std::string newId() {
        std::string id;
        do id = "mayday-art-" + std::to_string(++lastId_);
        while (ids_.count(id));
        ids_.insert(id);
        return id;
    }

    // The opacity an element sets (style before attribute), in 0..1.
    double opacityOf(pugi::xml_node n) const {
        std::string v = svg::styleProperty(n.attribute("style").value(), "opacity");
        if (v.empty()) v = n.attribute("opacity").value();
        if (v.empty()) return 1;
        try {
            return std::clamp(svg::parseNumber(v), 0.0, 1.0);
        } catch (const BadValue& e) {
            fail(n, std::string("opacity ") + e.what());
        }
    }

    // Takes an element's opacity out of the document librsvg draws: the display object made
    // of it carries the opacity instead, for everything inside (text fields and instances
    // too), and hit tests read its shape at full strength.
    double takeOpacity(pugi::xml_node n) const {
        double o = opacityOf(n);
        n.remove_attribute("opacity");
        if (auto style = n.attribute("style")) {
            std::string kept;
            std::string_view text(style.value());
            for (std::size_t start = 0; start <= text.size();) {
                std::size_t end = std::min(text.find(';', start), text.size());
                std::string_view decl = text.substr(start, end - start);
                if (svg::trim(decl.substr(0, decl.find(':'))) != "opacity" &&
                    !svg::trim(decl).empty())
                    kept += std::string(kept.empty() ? "" : ";") + std::string(decl);
                start = end + 1;
            }
            style.set_value(kept.c_str());
        }
        return o;
    }

    // Reads the content of `parent` (the named node of `s` or an unnamed group inside it);
    // `opacity` is that of the unnamed groups between them.
    void content(Scope& s, pugi::xml_node parent, const Matrix& parentDoc, const FrameSet& on,
                 double opacity = 1) {
        // What lies up to the last element that blends with the art before it is one piece.
        pugi::xml_node horizon, blender;
        bool document = parent.parent().type() == pugi::node_document;
        if (blending_ && (document || layers_.count(parent))) {
            horizon = blendHorizon(parent, document, blender);
            if (horizon) {
                std::vector<pugi::xml_node> piece;
                for (auto c = parent.first_child(); c; c = c.next_sibling()) {
                    if (c.type() == pugi::node_element && isGraphic(localName(c.name())))
                        piece.push_back(c);
                    if (c == horizon) break;
                }
                warnWhole(blender, piece, true,
                          "it blends with the art drawn before it, so that art is drawn with it "
                          "as one piece");
            }
        }
        for (auto c = parent.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            std::string_view tag = localName(c.name());
            if (!isGraphic(tag)) continue;
            bool whole = static_cast<bool>(horizon);
            if (c == horizon) horizon = {};
            if (named(c) && !whole) {
                flush(s);
                namedChild(s, c, parentDoc, on, opacity);
                continue;
            }
            if (!named(c))
                for (auto* a : {"data-keys", "data-symbol", "data-visible", "data-frames",
                                "data-labels", "data-width", "data-wrap"})
                    if (c.attribute(a))
                        fail(c,
                             std::string(a) + " needs a named element (give it an inkscape:label)");
            FrameSet frames = on;
            if (c.attribute("data-on"))
                frames = svg::intersect(on, attr(c, "data-on", [&](std::string_view v) {
                                            return svg::parseFrameRanges(v, s.frames);
                                        }));
            if (isGroup(tag) && masked(c) && !whole) warnMasked(c);
            if (isGroup(tag) && !whole && needsSplit(c)) {
                // Its own art joins the runs around it; its transform and its opacity pass on
                // to everything inside, as Inkscape draws it.
                s.newSegment = true;
                double inner = opacity * takeOpacity(c);
                content(s, c, parentDoc * transformOf(c), frames, inner);
                s.newSegment = true;
                continue;
            }
            if (s.run.open && (s.run.frames != frames || s.run.opacity != opacity)) flush(s);
            if (!s.run.open) {
                s.run.open = true;
                s.run.frames = frames;
                s.run.opacity = opacity;
                s.newSegment = true;
            }
            if (s.newSegment) s.run.segments.emplace_back();
            s.newSegment = false;
            s.run.segments.back().push_back(c);
        }
    }

    // Ends the current run: one shape of art drawn from its elements.
    void flush(Scope& s) {
        if (!s.run.open) return;
        Run run = std::move(s.run);
        s.run = Run{};
        s.newSegment = true;
        bool anyFrame =
            std::find(run.frames.begin() + 1, run.frames.end(), true) != run.frames.end();
        if (!anyFrame) return;
        std::vector<std::string> ids;
        auto ink = SvgArt::Ink::Exact;
        bool drawnThroughLayers = false;
        for (auto& seg : run.segments)
            for (auto& n : seg) {
                ink = std::max(ink, inkOfElement(n));
                drawnThroughLayers = drawnThroughLayers || layered(n);
            }
        for (auto& seg : run.segments) {
            if (seg.size() == 1) {
                ids.push_back(idOf(seg.front()));
                continue;
            }
            // Several siblings are drawn as one layer: a group of their own around them.
            pugi::xml_node first = seg.front(), last = seg.back();
            std::string_view firstName(first.name());
            std::string tag = firstName.substr(0, 4) == "svg:" ? "svg:g" : "g";
            pugi::xml_node wrapper = first.parent().insert_child_before(pugi::node_element, first);
            wrapper.set_name(tag.c_str());
            std::string id = newId();
            wrapper.append_attribute("id") = id.c_str();
            for (pugi::xml_node n = first; n;) {
                pugi::xml_node next = n.next_sibling();
                bool end = n == last;
                wrapper.append_move(n);
                if (end) break;
                n = next;
            }
            ids.push_back(id);
        }
        auto child = std::make_shared<ChildTemplate>();
        child->kind = ChildTemplate::Kind::Art;
        child->ranges = svg::toRanges(run.frames);
        child->alpha = run.opacity;
        child->art = std::make_shared<SvgArt>(file_, std::move(ids), s.docToLocal, ink,
                                              drawnThroughLayers, context_);
        s.children.push_back(std::move(child));
        if (drawnThroughLayers) warnTurned(s);
    }

    // A layered piece in a turned or mirrored child is drawn upright and then turned.
    void warnTurned(Scope& s) const {
        if (s.saidTurned || !s.element || drawsLayersAsIs(s.docToLocal)) return;
        s.saidTurned = true;
        DebugLog::warn("art: " + label_ + ": " + describe(s.element) +
                       ": librsvg cannot draw opacity, a filter or a mask turned or mirrored, so "
                       "the art inside it is drawn upright and then turned");
    }

    void namedChild(Scope& s, pugi::xml_node c, const Matrix& parentDoc, const FrameSet& on,
                    double opacity) {
        std::string name = c.attribute(labelAttr_.c_str()).value();
        std::string_view tag = localName(c.name());
        // Code and scripts address children by dotted paths (menu.playBtn).
        if (name.find('.') != std::string::npos)
            fail(c, "the name '" + name +
                        "' contains a dot, which separates names in a path (use letters, digits, "
                        "_ or -)");
        FrameSet frames = on;
        if (c.attribute("data-on"))
            frames = svg::intersect(on, attr(c, "data-on", [&](std::string_view v) {
                                        return svg::parseFrameRanges(v, s.frames);
                                    }));
        // Inkscape lets siblings share a label; a path then takes the bottom-most of them.
        bool warned = false;
        for (auto& other : s.names[name]) {
            for (std::size_t f = 1; f < frames.size() && !warned; ++f)
                if (frames[f] && other[f]) {
                    DebugLog::warn("art: " + label_ + ": " + describe(c) + ": the name '" + name +
                                   "' is used twice among its siblings (on frame " +
                                   std::to_string(f) + "); a path finds the bottom-most");
                    warned = true;
                }
        }
        s.names[name].push_back(frames);

        Matrix doc = parentDoc * transformOf(c);
        auto child = std::make_shared<ChildTemplate>();
        child->name = name;
        child->ranges = svg::toRanges(frames);
        if (c.attribute("data-keys"))
            child->keys = attr(c, "data-keys",
                               [&](std::string_view v) { return svg::parseKeys(v, s.frames); });
        // Its own opacity and that of the unnamed groups around it fade the whole child; keyed
        // alpha fades within that.
        child->alpha = opacity * takeOpacity(c);
        for (auto& k : child->keys)
            if (k.alpha) *k.alpha *= child->alpha;
        if (c.attribute("data-visible")) child->visible = attr(c, "data-visible", svg::parseFlag);
        if (tag != "text")
            for (auto* a : {"data-width", "data-wrap"})
                if (c.attribute(a)) fail(c, std::string(a) + " is only for a named <text>");
        bool ownTimeline = c.attribute("data-frames") || c.attribute("data-labels");

        Matrix placed = s.docToLocal * doc;
        // A display object takes a position, scale and rotation; what skews beyond them is
        // folded into the art of a clip, which is drawn through it.
        Matrix fold;
        if (c.attribute("data-symbol")) {
            if (ownTimeline)
                fail(c,
                     "an instance of a symbol takes its timeline from that symbol (no data-frames "
                     "here)");
            std::string symbol(svg::trim(c.attribute("data-symbol").value()));
            if (symbol.empty()) fail(c, "data-symbol is empty");
            child->kind = ChildTemplate::Kind::Instance;
            child->symbol = symbol;
            references_.push_back({symbol, label_ + ": " + describe(c)});
        } else if (tag == "text" && !skews(placed)) {
            if (ownTimeline) fail(c, "a text field has no timeline (no data-frames here)");
            child->kind = ChildTemplate::Kind::Text;
            placed = placed * textField(c, child->text);
        } else {
            // A text field is drawn upright; a skewed one is drawn as it is, as a picture.
            if (tag == "text")
                DebugLog::warn("art: " + label_ + ": " + describe(c) +
                               ": a named <text> under a skew is drawn as a picture, not as a "
                               "text field (its text cannot be changed)");
            auto node = std::make_shared<NodeTemplate>();
            if (!isGroup(tag) && ownTimeline)
                fail(c, "only the root or a named group has a timeline (no data-frames here)");
            if (c.attribute("data-frames"))
                node->frames = attr(c, "data-frames", svg::parseFrameCount);
            if (c.attribute("data-labels"))
                node->labels = attr(c, "data-labels", [&](std::string_view v) {
                    return svg::parseLabels(v, node->frames);
                });
            if (skews(placed)) {
                svg::Parts p = svg::decompose(placed, true);
                Matrix kept = Matrix::fromParts(p.x, p.y, p.scaleX, p.scaleY, p.rotation);
                fold = kept.inverted() * placed;
                placed = kept;
            }
            Scope inner{*node, fold * doc.inverted(), node->frames};
            inner.element = c;
            if (isGroup(tag) && !masked(c)) {
                content(inner, c, doc, svg::allFrames(node->frames));
                flush(inner);
            } else {
                // A named shape, or a masked group, is the art of its own node.
                if (isGroup(tag)) warnMasked(c);
                auto art = std::make_shared<ChildTemplate>();
                art->art = std::make_shared<SvgArt>(file_, std::vector<std::string>{idOf(c)},
                                                    inner.docToLocal, inkOfElement(c), layered(c),
                                                    context_);
                inner.children.push_back(std::move(art));
                if (layered(c)) warnTurned(inner);
            }
            finish(inner);
            child->kind = ChildTemplate::Kind::Clip;
            child->content = std::move(node);
        }
        svg::Parts parts;
        try {
            parts = svg::decompose(placed);
        } catch (const BadValue& e) {
            fail(c, e.what());
        }
        child->x = parts.x;
        child->y = parts.y;
        child->scaleX = parts.scaleX;
        child->scaleY = parts.scaleY;
        child->rotation = parts.rotation;
        s.children.push_back(std::move(child));
    }

    // Whether a transform skews (and does not flatten the element, which fails later).
    static bool skews(const Matrix& m) {
        try {
            svg::decompose(m);
            return false;
        } catch (const BadValue&) {
            try {
                svg::decompose(m, true);
                return true;
            } catch (const BadValue&) {
                return false;
            }
        }
    }

    // A property of a text element as SVG resolves it: style before attribute, inherited.
    std::string property(pugi::xml_node n, const char* name) const {
        for (; n && n.type() == pugi::node_element; n = n.parent()) {
            std::string v = svg::styleProperty(n.attribute("style").value(), name);
            if (!v.empty()) return v;
            if (auto a = n.attribute(name)) return a.value();
        }
        return {};
    }

    static std::string collapse(const std::string& s) {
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

    static std::string textOf(pugi::xml_node n) {
        std::string s;
        for (auto c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
                s += c.value();
            else if (c.type() == pugi::node_element)
                s += textOf(c);
        }
        return s;
    }

    // Fills the field's template; returns where the field's box lies in the text element's
    // own space.
    Matrix textField(pugi::xml_node c, TextTemplate& t) const {
        // Lines are tspans of their own line (Inkscape's sodipodi:role="line" or their own y).
        std::vector<std::string> lines;
        bool byLine = false;
        for (auto span = c.child("tspan"); span; span = span.next_sibling("tspan"))
            if (span.attribute("y") ||
                std::string_view(span.attribute("sodipodi:role").value()) == "line")
                byLine = true;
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
            t.format.bold = w == "bold" || w == "bolder" ||
                            (!w.empty() && std::isdigit(static_cast<unsigned char>(w[0])) &&
                             svg::parseNumber(w) >= 600);
            if (auto v = get("fill"); !v.empty() && v != "none")
                t.format.color = svg::parseColor(v);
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
        double ax = c.attribute("x") ? first(c, "x") : span ? first(span, "x") : 0;
        double ay = c.attribute("y") ? first(c, "y") : span ? first(span, "y") : 0;
        // The field's box: a 2-unit gutter around the text, the first baseline one ascent of
        // Liberation Sans (0.905 em) below the gutter.
        double top = ay - 2 - 0.905 * t.format.size;
        double left = ax;
        if (t.width > 0) {
            left = t.format.align == Align::Center  ? ax - t.width / 2
                   : t.format.align == Align::Right ? ax - t.width + 2
                                                    : ax - 2;
        } else {
            left = t.format.align == Align::Center  ? ax
                   : t.format.align == Align::Right ? ax + 2
                                                    : ax - 2;
        }
        return Matrix{1, 0, 0, 1, left, top};
    }

    void finish(Scope& s) {
        s.node.children = std::move(s.children);
        s.node.timeline = makeTimeline_(s.node);
    }

    std::vector<ParsedSvg::Reference> takeReferences() { return std::move(references_); }

  private:
    const std::string& label_;
    const std::string& bytes_;
    std::shared_ptr<SvgFile> file_;
    std::shared_ptr<ArtContext> context_;
    const TimelineMaker& makeTimeline_;
    std::string labelAttr_ = "inkscape:label";
    std::string groupModeAttr_ = "inkscape:groupmode";
    std::set<std::string> ids_;
    std::map<std::string, pugi::xml_node> elements_;  // by id, as the file has them
    int lastId_ = 0;
    bool blending_ = false;
    std::map<std::string, pugi::xml_node> byId_;
    std::set<pugi::xml_node> layers_;  // the elements librsvg draws on a layer of their own
    std::vector<ParsedSvg::Reference> references_;
};

int lineAt(const std::string& bytes, std::ptrdiff_t offset) {
    auto end = bytes.begin() +
               std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(bytes.size()));
    return 1 + static_cast<int>(std::count(bytes.begin(), end, '\n'));
}

}  // namespace

ParsedSvg parseSvg(const std::filesystem::path& path, const std::string& label,
                   const std::string& bytes, bool structure,
                   const std::shared_ptr<ArtContext>& context, const TimelineMaker& makeTimeline) {
    pugi::xml_document doc;
    pugi::xml_parse_result ok =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!ok)
        throw ArtError(label + ": line " + std::to_string(lineAt(bytes, ok.offset)) +
                       ": malformed XML (" + ok.description() + ")");
    pugi::xml_node root = doc.document_element();
    if (localName(root.name()) != "svg")
        throw ArtError(label + ": <" + root.name() + "> (line " +
                       std::to_string(lineAt(bytes, root.offset_debug())) +
                       "): the root element is not <svg>");

    std::string prefix = "inkscape";
    for (auto a : root.attributes()) {
        std::string_view n(a.name());
        if (n.substr(0, 6) == "xmlns:" &&
            std::string_view(a.value()) == "http://www.inkscape.org/namespaces/inkscape")
            prefix = std::string(n.substr(6));
    }

    ParsedSvg out;
    Walker walker(label, bytes, nullptr, context, makeTimeline);
    walker.setPrefix(prefix);
    if (auto deep = tooDeep(root))
        walker.fail(deep,
                    "elements are nested more than " + std::to_string(kMaxDepth) + " levels deep");

    Rect viewBox;
    bool sized = false;  // the root was given the viewBox it takes
    if (auto vb = root.attribute("viewBox")) {
        std::string text = vb.value();
        std::replace(text.begin(), text.end(), ',', ' ');
        std::istringstream in(text);
        double v[4];
        std::string rest;
        if (!(in >> v[0] >> v[1] >> v[2] >> v[3]) || (in >> rest) || v[2] <= 0 || v[3] <= 0)
            walker.fail(root, "viewBox \"" + std::string(vb.value()) +
                                  "\" is not \"minX minY width height\"");
        viewBox = {v[0], v[1], v[2], v[3]};
    } else if (!root.attribute("width") && !root.attribute("height")) {
        // librsvg draws a document that gives no size over the extent of its drawing; so does
        // the game, and the rewritten text says so with a viewBox.
        viewBox = SvgFile::drawingExtent(bytes, path);
        if (viewBox.empty() || !std::isfinite(viewBox.x) || !std::isfinite(viewBox.y) ||
            !std::isfinite(viewBox.width) || !std::isfinite(viewBox.height))
            walker.fail(root,
                        "it needs a viewBox (or a width and a height): it draws nothing to "
                        "measure");
        char text[128];
        std::snprintf(text, sizeof text, "%.10g %.10g %.10g %.10g", viewBox.x, viewBox.y,
                      viewBox.width, viewBox.height);
        DebugLog::warn("art: " + label + ": " + walker.describe(root) +
                       ": it has no viewBox, width or height, so it takes the extent of its "
                       "drawing, viewBox \"" +
                       text + "\"");
        root.append_attribute("viewBox") = text;
        sized = true;
    } else {
        try {
            viewBox = {0, 0, svg::parseLength(root.attribute("width").value()),
                       svg::parseLength(root.attribute("height").value())};
        } catch (const BadValue&) {
            walker.fail(root, "it needs a viewBox (or a width and a height)");
        }
        if (viewBox.empty()) walker.fail(root, "it needs a viewBox (or a width and a height)");
    }
    out.file = std::make_shared<SvgFile>(path, label, viewBox);

    // Pieces are drawn on their own and wrapped in groups of their own, where the stylesheet's
    // selectors would match otherwise than in the file.
    if (bytes.find("<style") != std::string::npos || bytes.find(":style") != std::string::npos)
        inlineStyleSheets(root);
    // Text librsvg would draw too large is said after what the structure says of named text,
    // in the file's own terms (before the walk gives elements ids).
    auto oversized =
        oversizedText(root, label, [&](pugi::xml_node n) { return walker.describe(n); });

    // One user unit is one stage unit: the document says it is as large as its viewBox,
    // which is how librsvg measures its elements (it would measure a file 120mm wide over
    // a viewBox 120 wide in millimetres, while drawing it in units).
    auto sizeRoot = [&] {
        for (auto [name, size] : {std::pair{"width", viewBox.width}, {"height", viewBox.height}}) {
            char text[32];
            std::snprintf(text, sizeof text, "%.10g", size);
            if (!root.attribute(name)) root.append_attribute(name);
            root.attribute(name).set_value(text);
        }
    };

    if (structure) {
        sizeRoot();
        Walker& w = walker;
        w.setFile(out.file);
        w.collectIds(doc);
        w.keepLinkedOriginals(root);
        w.findLayers(doc);
        auto node = std::make_shared<NodeTemplate>();
        if (root.attribute("data-frames"))
            node->frames = w.attr(root, "data-frames", svg::parseFrameCount);
        if (root.attribute("data-labels"))
            node->labels = w.attr(root, "data-labels", [&](std::string_view v) {
                return svg::parseLabels(v, node->frames);
            });
        Scope scope{*node, Matrix{}, node->frames};
        w.content(scope, root, Matrix{}, svg::allFrames(node->frames));
        w.flush(scope);
        w.finish(scope);
        out.root = std::move(node);
        out.references = w.takeReferences();
        std::ostringstream text;
        doc.save(text, "", pugi::format_raw);
        out.file->setText(text.str());
    } else if (sized) {
        // A picture is drawn over its viewBox: the document must give the one it takes.
        sizeRoot();
        std::ostringstream text;
        doc.save(text, "", pugi::format_raw);
        out.file->setText(text.str());
    } else {
        out.file->setText(bytes);
    }
    if (oversized) throw ArtError(*oversized);
    out.file->open(bytes);
    return out;
}

}  // namespace rt
