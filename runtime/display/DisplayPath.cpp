/*
 * Translates between dotted script paths and nodes of the display tree, and works out why a node
 * can't be seen or where it can be pointed at. find walks down one path part at a time, while
 * dumpInto walks a whole subtree and writes paths in the same notation, so the two must agree on
 * prefixes and index numbering. whyHidden and pointerPoint climb parent links instead. Nothing is
 * kept between calls, so an answer holds only until the tree changes.
 */
#include "display/DisplayPath.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "display/Clip.h"
#include "display/Picture.h"
#include "display/Pointer.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "log/Trace.h"

namespace rt::displaypath {

namespace {

std::string q(std::string_view s) {
    return quoteText(s);
}

// Empty parts are kept: "a..b" gives "a", "" and "b", and an empty path gives one empty part. The
// views point into the caller's string and must not outlive it.
std::vector<std::string_view> split(std::string_view p) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        auto dot = p.find('.', start);
        parts.push_back(p.substr(start, dot == p.npos ? p.npos : dot - start));
        if (dot == p.npos) return parts;
        start = dot + 1;
    }
}

std::shared_ptr<DisplayObject> childOf(const Container& c, std::string_view part) {
    // A part is an index only if it is a number to its last character. "#3" asks for child 3,
    // while "#", "#3a" or a number too large for int is looked up as a name.
    if (part.size() > 1 && part[0] == '#') {
        int index = -1;
        auto [p, ec] = std::from_chars(part.data() + 1, part.data() + part.size(), index);
        if (ec == std::errc() && p == part.data() + part.size()) return c.getChildAt(index);
    }
    return c.getChildByName(part);
}

bool isArt(const DisplayObject& o) {
    return dynamic_cast<const Shape*>(&o) || dynamic_cast<const Picture*>(&o);
}

// The node counts as its own descendant, and a null node gives false.
bool descends(std::shared_ptr<DisplayObject> node, const DisplayObject& ancestor) {
    for (; node; node = node->parent())
        if (node.get() == &ancestor) return true;
    return false;
}

void dumpInto(const std::shared_ptr<DisplayObject>& o, const std::string& path,
              std::vector<std::string>& out) {
    int frame = 1, frames = 1;
    if (auto* clip = dynamic_cast<const Clip*>(o.get())) {
        frame = clip->currentFrame();
        frames = clip->totalFrames();
    }
    out.push_back("dump " + path + " " + className(*o) + " visible=" + (o->visible() ? "1" : "0") +
                  " frame=" + std::to_string(frame) + "/" + std::to_string(frames) +
                  " x=" + formatNumber(o->x()) + " y=" + formatNumber(o->y()));
    auto* c = dynamic_cast<const Container*>(o.get());
    if (!c) return;
    const auto kids = c->children();
    const bool stage = dynamic_cast<const Stage*>(o.get()) != nullptr;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const auto& k = kids[i];
        // The index i still counts the skipped art, so a printed "#N" is the position in the full
        // child list, which is what childOf needs.
        if (k->name().empty() && isArt(*k)) continue;
        std::string part = k->name().empty() ? "#" + std::to_string(i) : k->name();
        std::string childPath;
        // Mirrors the starting points of find: the stage's first child becomes "@root" whatever
        // its name, its siblings get the "@stage." prefix, and the root's children get none. An
        // unnamed third child of the root is thus "#2", and its child "ok" is "#2.ok".
        if (stage)
            childPath = i == 0 ? "@root" : "@stage." + part;
        else if (path == "@root")
            childPath = part;
        else
            childPath = path + "." + part;
        dumpInto(k, childPath, out);
    }
}

}  // namespace

std::shared_ptr<DisplayObject> find(const Stage& stage, std::string_view path, std::string& error) {
    // shared_from_this gives a pointer to the EventDispatcher base, hence the downcast, and it
    // needs the stage to be owned by a shared_ptr already.
    auto self = std::const_pointer_cast<Stage>(
        std::static_pointer_cast<const Stage>(stage.shared_from_this()));
    if (path == "@stage") return self;
    std::shared_ptr<DisplayObject> node;
    std::string where;
    if (path.starts_with("@stage.")) {
        path.remove_prefix(7);
        node = self;
        where = "the stage";
    } else {
        node = stage.getChildAt(0);
        if (!node) {
            error = "there is no application root on the stage";
            return nullptr;
        }
        if (path == "@root") return node;
        where = "the application root";
    }
    // walked and where trail one step behind the lookup, so an error names the last node reached:
    // if "menu.ok" fails at "ok", the message is about "menu".
    std::string walked = node == self ? "@stage" : "";
    for (auto part : split(path)) {
        auto* c = dynamic_cast<const Container*>(node.get());
        auto next = c ? childOf(*c, part) : nullptr;
        if (!next) {
            error = std::string(c ? " has no child " : " has no children, so no ") + q(part);
            error = where + error;
            return nullptr;
        }
        node = next;
        walked = walked.empty() ? std::string(part) : walked + "." + std::string(part);
        where = q(walked);
    }
    return node;
}

std::string whyHidden(const DisplayObject& object, std::string_view path) {
    if (!object.onStage()) return q(path) + " is not on the stage";
    // The climb starts at the object itself and stops at the first invisible node, so of several
    // hidden ancestors the nearest is reported.
    for (auto node = std::static_pointer_cast<const DisplayObject>(object.shared_from_this()); node;
         node = node->parent()) {
        if (node->visible()) continue;
        if (node.get() == &object) return q(path) + " is not visible";
        return q(path) + " is not visible: its ancestor " + q(node->path()) + " is hidden";
    }
    return {};
}

std::optional<Point> pointerPoint(const Pointer& pointer, const Stage& stage,
                                  const std::shared_ptr<DisplayObject>& object) {
    Rect b = object->boundsIn(nullptr).intersected(stage.localBounds());
    if (b.empty()) return std::nullopt;
    Point centre{b.x + b.width / 2, b.y + b.height / 2};
    // A hit on a descendant counts as a hit on the object. Where an unrelated object lies on top,
    // targetAt returns that one, and the point is rejected.
    auto hits = [&](Point p) { return descends(pointer.targetAt(p), *object); };
    if (hits(centre)) return centre;
    // A coarse grid first (about 64 x 64), then a finer one (at most 128 x 128, or every
    // unit), each tried from the centre outwards.
    for (double cells : {64.0, 128.0}) {
        // Bounds of 640 x 480 give a step of 10 and 64 x 48 points, then a step of 5 and 128 x 96
        // points. The half step below puts each point in the middle of its cell.
        double step = std::max(1.0, std::max(b.width, b.height) / cells);
        std::vector<Point> points;
        for (double y = b.y + step / 2; y < b.bottom(); y += step)
            for (double x = b.x + step / 2; x < b.right(); x += step) points.push_back({x, y});
        // Makes the first hit the nearest one of this grid; points at equal distance keep their
        // row order.
        std::stable_sort(points.begin(), points.end(), [&](Point a, Point c) {
            return std::hypot(a.x - centre.x, a.y - centre.y) <
                   std::hypot(c.x - centre.x, c.y - centre.y);
        });
        for (auto p : points)
            if (hits(p)) return p;
        // The step can't go below one unit, so a second pass would only repeat the same points.
        // Bounds of up to 64 units a side end here after the first pass.
        if (step == 1.0) break;
    }
    return std::nullopt;
}

std::vector<std::string> dump(const std::shared_ptr<DisplayObject>& object,
                              const std::string& path) {
    std::vector<std::string> out;
    dumpInto(object, path, out);
    return out;
}

std::string className(const DisplayObject& o) {
    if (!o.className().empty()) return o.className();
    // A Stage is also a Container, so it has to be tested before the more general type.
    if (dynamic_cast<const Stage*>(&o)) return "Stage";
    if (dynamic_cast<const Clip*>(&o)) return "Clip";
    if (dynamic_cast<const Container*>(&o)) return "Container";
    if (dynamic_cast<const TextField*>(&o)) return "TextField";
    if (dynamic_cast<const Picture*>(&o)) return "Picture";
    if (dynamic_cast<const Shape*>(&o)) return "Shape";
    return "DisplayObject";
}

}  // namespace rt::displaypath
