/*
 * Turns the elements of a symbol file into display templates: named elements become children of
 * their own, and the unnamed art between them is gathered into runs. content walks a parent, hands
 * named elements to namedChild and adds the others to the scope's open run; flush closes that run
 * as one art child, and finish moves the children into the node and makes its timeline. The walk
 * also edits the document, adding ids and wrapper groups and taking opacities off, so the text for
 * librsvg must be saved after it. The prefix, the ids and the layers have to be set before the
 * walk, in that order.
 */
#include "art/SymbolWalker.h"

#include <algorithm>
#include <cmath>

#include "art/ArtError.h"
#include "art/SvgArt.h"
#include "art/SvgNodes.h"
#include "art/SvgRasteriser.h"
#include "art/TextFieldReader.h"
#include "log/DebugLog.h"

namespace rt {

namespace {

using svg::BadValue;
using svg::drawsInStrips;
using svg::elementsIn;
using svg::inkOfElement;
using svg::inkOfPiece;
using svg::isGraphic;
using svg::isGroup;
using svg::kMeasuredByDrawing;
using svg::linkOf;
using svg::localName;
using svg::masked;

// The attributes this format adds to SVG.
constexpr const char* kDataAttributes[] = {"data-frames", "data-labels", "data-on",
                                           "data-keys",   "data-symbol", "data-visible",
                                           "data-width",  "data-wrap"};

}  // namespace

// The file chooses the prefix: with xmlns:ink the label is read from ink:label, and the group mode
// from ink:groupmode.
void SymbolWalker::setPrefix(const std::string& prefix) {
    labelAttr_ = prefix + ":label";
    groupModeAttr_ = prefix + ":groupmode";
}

// This has to run before the first newId, which avoids only the ids gathered here and those it
// made itself.
void SymbolWalker::collectIds(pugi::xml_node n) {
    for (auto c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (auto id = c.attribute("id")) {
            ids_.insert(id.value());
            elements_.emplace(id.value(), c);
        }
        // The recursion is bounded: parseSvg refuses files nested deeper than kMaxDepth before it
        // calls this.
        collectIds(c);
    }
}

// The walk takes opacity off named elements and off the groups it splits, which would change what
// a <use> of them draws. So a <use> whose target holds a named element is pointed at a copy under
// defs, made before the walk changes anything.
void SymbolWalker::keepLinkedOriginals(pugi::xml_node root) {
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
    // Indexed, because copying a target can append to uses while the loop runs. It ends, since a
    // target is copied once and the fresh ids of the copies are not in byId.
    for (std::size_t i = 0; i < uses.size(); ++i) {
        pugi::xml_attribute link = linkOf(uses[i]);
        std::string_view ref = svg::trim(link.value());
        if (ref.size() < 2 || ref.front() != '#') continue;
        std::string target(ref.substr(1));
        auto found = copies.find(target);
        if (found == copies.end()) {
            auto it = byId.find(target);
            if (it == byId.end() || !holdsNamed(it->second)) continue;
            // Made when the first copy needs it, with the root's own prefix: an svg:svg root gets
            // svg:defs.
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
            // The copy is sure to have an id, as byId holds elements with a non-empty one; the
            // loop above has just renewed it.
            found = copies.emplace(target, copy.attribute("id").value()).first;
        }
        link.set_value(("#" + found->second).c_str());
    }
}

// Counts the element itself and looks through non-graphic children as well, which needsSplit does
// not.
bool SymbolWalker::holdsNamed(pugi::xml_node n) const {
    if (named(n)) return true;
    for (auto c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && holdsNamed(c)) return true;
    return false;
}

// Does not return, so callers go on as if the value they checked were good.
void SymbolWalker::fail(pugi::xml_node n, const std::string& what) const {
    throw ArtError(label_ + ": " + describe(n) + ": " + what);
}

int SymbolWalker::lineOf(pugi::xml_node n) const {
    auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, n.offset_debug()));
    offset = std::min(offset, bytes_.size());
    return 1 + static_cast<int>(std::count(
                   bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string SymbolWalker::describe(pugi::xml_node n) const {
    std::string what;
    if (auto l = n.attribute(labelAttr_.c_str()); l && *l.value())
        what = "element '" + std::string(l.value()) + "'";
    else if (auto id = n.attribute("id"); id && *id.value())
        what = "element #" + std::string(id.value());
    else
        what = "<" + std::string(n.name()) + ">";
    return what + " (line " + std::to_string(lineOf(n)) + ")";
}

bool SymbolWalker::named(pugi::xml_node n) const {
    auto l = n.attribute(labelAttr_.c_str());
    if (!l || !*l.value()) return false;
    // Inkscape layers only organise the drawing: their label is no instance name.
    return std::string_view(n.attribute(groupModeAttr_.c_str()).value()) != "layer";
}

// Whether something below the group has to be read on its own: a name or a data- attribute, at
// whatever depth unmasked groups lead to. A group without one goes into a run whole. The mask is
// tested first, so names inside a masked group do not split it.
bool SymbolWalker::needsSplit(pugi::xml_node g) const {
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

// Gathers the names and data- attributes that lose their meaning because the nodes are drawn as
// one piece, and says nothing when there are none. With self the nodes' own are included, except
// data-on, which content still applies to them.
void SymbolWalker::warnWhole(pugi::xml_node about, const std::vector<pugi::xml_node>& nodes,
                             bool self, const std::string& why) const {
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

// The group's own name and attributes still count, so just what lies below it is reported.
void SymbolWalker::warnMasked(pugi::xml_node g) const {
    warnWhole(g, {g}, false, "a masked group is drawn whole, so what is inside it is its art");
}

Matrix SymbolWalker::transformOf(pugi::xml_node n) const {
    auto t = n.attribute("transform");
    if (!t) return {};
    try {
        return svg::parseTransform(t.value());
    } catch (const BadValue& e) {
        fail(n, e.what());
    }
}

std::string SymbolWalker::idOf(pugi::xml_node n) {
    auto id = n.attribute("id");
    if (id && *id.value()) return id.value();
    std::string fresh = newId();
    n.append_attribute("id") = fresh.c_str();
    return fresh;
}

// The count only goes up and skips ids in use: with lastId_ at 2 and mayday-art-3 in the file, the
// result is mayday-art-4.
std::string SymbolWalker::newId() {
    std::string id;
    do id = "mayday-art-" + std::to_string(++lastId_);
    while (ids_.count(id));
    ids_.insert(id);
    return id;
}

// The style wins over the attribute, and neither means 1. Values are clamped, so 1.5 gives 1 and
// -0.2 gives 0.
double SymbolWalker::opacityOf(pugi::xml_node n) const {
    std::string v = svg::styleProperty(n.attribute("style").value(), "opacity");
    if (v.empty()) v = n.attribute("opacity").value();
    if (v.empty()) return 1;
    try {
        return std::clamp(svg::parseNumber(v), 0.0, 1.0);
    } catch (const BadValue& e) {
        fail(n, std::string("opacity ") + e.what());
    }
}

// The opacity moves from the document to the template's alpha; left in both, it would fade the art
// twice. From "fill:red;opacity:0.5;stroke:none" it returns 0.5 and leaves "fill:red;stroke:none".
// Asked again, it returns 1, so the first result must be kept.
double SymbolWalker::takeOpacity(pugi::xml_node n) const {
    double o = opacityOf(n);
    n.remove_attribute("opacity");
    if (auto style = n.attribute("style")) {
        std::string kept;
        std::string_view text(style.value());
        for (std::size_t start = 0; start <= text.size();) {
            // Without a further semicolon find gives npos, which min turns into the end of the
            // text, so the last declaration is read as well.
            std::size_t end = std::min(text.find(';', start), text.size());
            std::string_view decl = text.substr(start, end - start);
            // The whole property name is compared, so fill-opacity and stroke-opacity stay.
            if (svg::trim(decl.substr(0, decl.find(':'))) != "opacity" && !svg::trim(decl).empty())
                kept += std::string(kept.empty() ? "" : ";") + std::string(decl);
            start = end + 1;
        }
        style.set_value(kept.c_str());
    }
    return o;
}

// parentDoc takes the parent's coordinates to the document's, on holds the frames the parent is
// shown on, and opacity is the product of the split groups' opacities above. Siblings are taken in
// document order, which is painting order, so runs and named children keep their places in the
// stack. The last run is left open for the caller to flush.
void SymbolWalker::content(Scope& s, pugi::xml_node parent, const Matrix& parentDoc,
                           const FrameSet& on, double opacity) {
    // What lies up to the last element that blends with the art before it is one piece.
    pugi::xml_node horizon, blender;
    bool document = parent.parent().type() == pugi::node_document;
    // Blending reaches no further than the isolated group around it, so the question is put at the
    // root and at isolated parents.
    if (layers_.blending() && (document || layers_.isolated(parent))) {
        horizon = layers_.blendHorizon(parent, document, blender);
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
        // Read before the horizon is cleared, so the horizon element itself is still part of the
        // piece. With siblings a, b and c and the horizon at b, a and b are taken whole and c as
        // usual.
        bool whole = static_cast<bool>(horizon);
        if (c == horizon) horizon = {};
        if (named(c) && !whole) {
            // The art before a named element is closed off first, so that it lies below it.
            flush(s);
            namedChild(s, c, parentDoc, on, opacity);
            continue;
        }
        // A named element gets this far only within a blended piece, and warnWhole has already
        // reported its attributes.
        if (!named(c))
            for (auto* a : {"data-keys", "data-symbol", "data-visible", "data-frames",
                            "data-labels", "data-width", "data-wrap"})
                if (c.attribute(a))
                    fail(c, std::string(a) + " needs a named element (give it an inkscape:label)");
        FrameSet frames = on;
        // With the parent on frames 1 to 4 and data-on naming 3 to 6, frames 3 and 4 are left.
        if (c.attribute("data-on"))
            frames = svg::intersect(on, attr(c, "data-on", [&](std::string_view v) {
                                        return svg::parseFrameRanges(v, s.frames);
                                    }));
        if (isGroup(tag) && masked(c) && !whole) warnMasked(c);
        if (isGroup(tag) && !whole && needsSplit(c)) {
            // Its own art joins the runs around it; its transform and its opacity pass on
            // to everything inside, as Inkscape draws it.
            s.newSegment = true;
            // A group at 0.5 inside groups that make 0.8 passes on 0.4. The transform stays on the
            // group, as drawing an element by its id applies its ancestors' transforms; the
            // product handed down serves to place named children.
            double inner = opacity * takeOpacity(c);
            content(s, c, parentDoc * transformOf(c), frames, inner);
            // A segment holds siblings of one parent, because flush may put one group around them;
            // leaving a split group therefore starts a new one, as entering it did.
            s.newSegment = true;
            continue;
        }
        // A run becomes one child with one set of frames and one alpha, so a change in either
        // closes it. Flushing may move earlier siblings into a wrapper, but c is not in the run
        // yet and the loop goes on from its place.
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

void SymbolWalker::flush(Scope& s) {
    if (!s.run.open) return;
    // The run is taken out and the scope reset before the early return, so the next element starts
    // afresh either way.
    Run run = std::move(s.run);
    s.run = Run{};
    s.newSegment = true;
    // Frames count from 1, so entry 0 is passed over. A run shown on no frame makes no child and
    // leaves the document as it is.
    bool anyFrame = std::find(run.frames.begin() + 1, run.frames.end(), true) != run.frames.end();
    if (!anyFrame) return;
    std::vector<std::string> ids;
    auto ink = SvgArt::Ink::Exact;
    // One element decides for the whole run: a single layered one sets the first flag, and a
    // single one that cannot be drawn in strips clears the second.
    bool drawnThroughLayers = false, strips = true;
    int elements = 0;
    for (auto& seg : run.segments)
        for (auto& n : seg) {
            ink = std::max(ink, inkOfElement(n));
            elements += elementsIn(n, kMeasuredByDrawing);
            drawnThroughLayers = drawnThroughLayers || layers_.layered(n);
            strips = strips && drawsInStrips(n);
        }
    // Several siblings are drawn as one layer: a group of their own around them.
    auto wrap = [&](pugi::xml_node first, pugi::xml_node last) {
        // A lone element serves as its own layer under its own id.
        if (first == last) return idOf(first);
        std::string_view firstName(first.name());
        std::string tag = firstName.substr(0, 4) == "svg:" ? "svg:g" : "g";
        pugi::xml_node wrapper = first.parent().insert_child_before(pugi::node_element, first);
        wrapper.set_name(tag.c_str());
        std::string id = newId();
        wrapper.append_attribute("id") = id.c_str();
        for (pugi::xml_node n = first; n;) {
            // The next sibling is read before the move, after which n's neighbours are those in
            // the wrapper. Everything between first and last moves along, text and non-graphic
            // elements included, so the order is kept.
            pugi::xml_node next = n.next_sibling();
            bool end = n == last;
            wrapper.append_move(n);
            if (end) break;
            n = next;
        }
        return id;
    };
    std::vector<bool> clipped;  // per id
    bool markers = layers_.hasMarkers();
    for (auto& seg : run.segments) {
        // An element that librsvg draws through a scratch layer keeps an id of its own, so
        // that it can be drawn clipped to its ink (see SvgArt): the layer is then composed
        // back over its own pixels only. The siblings between such elements are wrapped.
        // Under such a layer the siblings share it: they stay together.
        bool shared = !rasteriser::kLayersSpanTheDocument || layers_.underLayer(seg.front());
        std::size_t from = 0;
        // The loop runs one past the end to close the last group. With siblings a, b, L and c,
        // where only L is layered, it yields three ids: a wrapper around a and b, then L's own,
        // then c's own.
        for (std::size_t i = 0; i <= seg.size(); ++i) {
            bool alone = i < seg.size() && !shared && layers_.layeredWithin(seg[i]);
            if (i < seg.size() && !alone) continue;
            if (from < i) {
                ids.push_back(wrap(seg[from], seg[i - 1]));
                clipped.push_back(false);
            }
            if (alone) {
                ids.push_back(idOf(seg[i]));
                // Clipping needs a known extent, so an element whose ink is Unknown is drawn
                // unclipped, and so is each one when the file has markers.
                clipped.push_back(!markers && inkOfPiece(inkOfElement(seg[i]),
                                                         elementsIn(seg[i], kMeasuredByDrawing)) !=
                                                  SvgArt::Ink::Unknown);
            }
            from = i + 1;
        }
    }
    auto child = std::make_shared<ChildTemplate>();
    child->kind = ChildTemplate::Kind::Art;
    child->ranges = svg::toRanges(run.frames);
    child->alpha = run.opacity;
    auto art =
        std::make_shared<SvgArt>(file_, std::move(ids), s.docToLocal, inkOfPiece(ink, elements),
                                 drawnThroughLayers, strips, context_);
    // The flags match the ids by position: each push to one list above goes with a push to the
    // other.
    art->clipEach(std::move(clipped));
    // Weighing reads through whole subtrees, so it is done just for pieces that are measured by
    // drawing. The nodes of the run are still good after being moved into wrappers.
    if (art->measuredByDrawing()) {
        std::size_t weight = 0;
        for (auto& seg : run.segments)
            for (auto& n : seg) weight += svg::weightOf(n);
        art->setWeight(weight);
        file_->addMeasuredPiece(art);
    }
    child->art = std::move(art);
    s.children.push_back(std::move(child));
    if (drawnThroughLayers) warnTurned(s);
}

void SymbolWalker::warnTurned(Scope& s) const {
    // Said once for a scope, and not at all for one without an element, such as the scope parseSvg
    // makes for the root.
    if (s.saidTurned || !s.element || drawsLayersAsIs(s.docToLocal)) return;
    s.saidTurned = true;
    DebugLog::warn("art: " + label_ + ": " + describe(s.element) +
                   ": librsvg cannot draw opacity, a filter or a mask turned or mirrored, so "
                   "the art inside it is drawn upright and then turned");
}

// Makes the element one child of the scope: an instance if it has data-symbol, a text field if it
// is an unskewed <text>, and otherwise a clip with a node of its own. Its matrix relative to the
// scope is split into position, scale and rotation at the end.
void SymbolWalker::namedChild(Scope& s, pugi::xml_node c, const Matrix& parentDoc,
                              const FrameSet& on, double opacity) {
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
    // Siblings may share a name on different frames: one on frames 1 to 5 and another on 6 to 10
    // give no warning. The element's own frames are added after the check, so it is not compared
    // with itself.
    for (auto& other : s.names[name]) {
        for (std::size_t f = 1; f < frames.size() && !warned; ++f)
            if (frames[f] && other[f]) {
                DebugLog::warn("art: " + label_ + ": " + describe(c) + ": the name '" + name +
                               "' is used twice among its siblings (on frame " + std::to_string(f) +
                               "); a path finds the bottom-most");
                warned = true;
            }
    }
    s.names[name].push_back(frames);

    Matrix doc = parentDoc * transformOf(c);
    auto child = std::make_shared<ChildTemplate>();
    child->name = name;
    child->ranges = svg::toRanges(frames);
    if (c.attribute("data-keys"))
        child->keys =
            attr(c, "data-keys", [&](std::string_view v) { return svg::parseKeys(v, s.frames); });
    // Its own opacity and that of the unnamed groups around it fade the whole child; keyed
    // alpha fades within that.
    child->alpha = opacity * takeOpacity(c);
    // A key's alpha of 0.8 on a child at 0.5 becomes 0.4; keys that set no alpha are left without
    // one.
    for (auto& k : child->keys)
        if (k.alpha) *k.alpha *= child->alpha;
    if (c.attribute("data-visible")) child->visible = attr(c, "data-visible", svg::parseFlag);
    if (tag != "text")
        for (auto* a : {"data-width", "data-wrap"})
            if (c.attribute(a)) fail(c, std::string(a) + " is only for a named <text>");
    bool ownTimeline = c.attribute("data-frames") || c.attribute("data-labels");

    // docToLocal takes document coordinates to those of the node being filled. Inside a clip
    // placed at x 100 by a plain translation, an element at x 130 in the document gets x 30.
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
        // The symbol is not looked up here; its name and place are kept for takeReferences.
        references_.push_back({symbol, label_ + ": " + describe(c)});
    } else if (tag == "text" && !skews(placed)) {
        if (ownTimeline) fail(c, "a text field has no timeline (no data-frames here)");
        child->kind = ChildTemplate::Kind::Text;
        // Multiplied on the right, the reader's matrix applies in the text's own coordinates,
        // before the element's placement.
        placed = placed * readTextField(
                              c, child->text,
                              [this](pugi::xml_node n, const std::string& what) { fail(n, what); });
    } else {
        // A text field is drawn upright; a skewed one is drawn as it is, as a picture.
        if (tag == "text")
            DebugLog::warn("art: " + label_ + ": " + describe(c) +
                           ": a named <text> under a skew is drawn as a picture, not as a "
                           "text field (its text cannot be changed)");
        auto node = std::make_shared<NodeTemplate>();
        if (!isGroup(tag) && ownTimeline)
            fail(c, "only the root or a named group has a timeline (no data-frames here)");
        if (c.attribute("data-frames")) node->frames = attr(c, "data-frames", svg::parseFrameCount);
        if (c.attribute("data-labels"))
            node->labels = attr(c, "data-labels", [&](std::string_view v) {
                return svg::parseLabels(v, node->frames);
            });
        if (skews(placed)) {
            svg::Parts p = svg::decompose(placed, true);
            // kept holds the position, scale and rotation, and fold what is left, so that kept *
            // fold is the matrix placed had before.
            Matrix kept = Matrix::fromParts(p.x, p.y, p.scaleX, p.scaleY, p.rotation);
            fold = kept.inverted() * placed;
            placed = kept;
        }
        // A document point goes back to the element's own coordinates and then through fold.
        // Placed by the clip's matrix, it lands where s.docToLocal would have put it, so nothing
        // shifts on the way into the clip.
        Scope inner{*node, fold * doc.inverted(), node->frames};
        inner.element = c;
        if (isGroup(tag) && !masked(c)) {
            // The clip starts with all the frames of its own timeline and without the opacity so
            // far: the parent's frames are in child->ranges and the opacity in child->alpha.
            content(inner, c, doc, svg::allFrames(node->frames));
            flush(inner);
        } else {
            // A named shape, or a masked group, is the art of its own node.
            if (isGroup(tag)) warnMasked(c);
            auto art = std::make_shared<ChildTemplate>();
            auto piece = std::make_shared<SvgArt>(
                file_, std::vector<std::string>{idOf(c)}, inner.docToLocal,
                inkOfPiece(inkOfElement(c), elementsIn(c, kMeasuredByDrawing)), layers_.layered(c),
                drawsInStrips(c), context_);
            if (piece->measuredByDrawing()) {
                piece->setWeight(svg::weightOf(c));
                file_->addMeasuredPiece(piece);
            }
            art->art = std::move(piece);
            inner.children.push_back(std::move(art));
            if (layers_.layered(c)) warnTurned(inner);
        }
        finish(inner);
        child->kind = ChildTemplate::Kind::Clip;
        child->content = std::move(node);
    }
    svg::Parts parts;
    try {
        // A skew is still here only on an instance, which has no art of its own to fold it into. A
        // matrix that cannot be split even with the skew allowed also fails here.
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

// True for a matrix that decompose refuses as it is but takes with the flag set. One refused both
// ways gives false, so that namedChild meets the error itself and reports its reason.
bool SymbolWalker::skews(const Matrix& m) {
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

// The children go in first, as makeTimeline_ is handed the node. The last run must have been
// flushed by then, or its art is left out.
void SymbolWalker::finish(Scope& s) {
    s.node.children = std::move(s.children);
    s.node.timeline = makeTimeline_(s.node);
}

}  // namespace rt
