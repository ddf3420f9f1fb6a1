/*
 * Implements the parts of a display node that depend on its place in the tree: finding the stage
 * and runtime above it, composing transforms up to the root, measuring and hit testing through
 * them, and sending events along the parent chain. Parents are known weakly, so the upward walks
 * take a shared reference to each ancestor before using it. Visible changes end in invalidate(),
 * which marks the node and notifies the stage if there is one.
 */
#include "display/DisplayObject.h"

#include "display/Container.h"
#include "display/Stage.h"

namespace rt {

DisplayObject::~DisplayObject() = default;

void DisplayObject::setVisible(bool v) {
    setField(visible_, v);
}

// A stage finds itself, and a detached node gets null. `hold` keeps the current ancestor alive
// while `node` points at it.
std::shared_ptr<Stage> DisplayObject::stage() const {
    const DisplayObject* node = this;
    std::shared_ptr<Container> hold;
    while (true) {
        if (auto* s = dynamic_cast<const Stage*>(node))
            return std::static_pointer_cast<Stage>(
                std::const_pointer_cast<EventDispatcher>(s->shared_from_this()));
        hold = node->parent();
        if (!hold) return nullptr;
        node = hold.get();
    }
}

// The node's own runtime wins; if that is unset or expired the parent is asked, so setting it on
// an ancestor serves the subtree.
std::shared_ptr<Runtime> DisplayObject::runtime() const {
    if (auto r = runtime_.lock()) return r;
    auto p = parent();
    return p ? p->runtime() : nullptr;
}

// Skew is lost, because only position, scale and rotation are stored. A mirror ends up in scaleY:
// a = -1, d = 1 gives scales 1 and -1 with rotation 180, which fromParts turns back into the same
// matrix.
void DisplayObject::setMatrix(const Matrix& m) {
    double sx = std::sqrt(m.a * m.a + m.b * m.b);
    double sy = std::sqrt(m.c * m.c + m.d * m.d);
    if (m.a * m.d - m.b * m.c < 0) sy = -sy;
    setX(m.tx);
    setY(m.ty);
    setScaleX(sx);
    setScaleY(sy);
    setRotation(std::atan2(m.b, m.a) * 180.0 / M_PI);
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = localMatrix();
    for (auto p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

Rect DisplayObject::boundsIn(const DisplayObject* space) const {
    Matrix toStage = concatenatedMatrix();
    Matrix m = space ? space->concatenatedMatrix().inverted() * toStage : toStage;
    return m.apply(localBounds());
}

double DisplayObject::width() const {
    return localMatrix().apply(localBounds()).width;
}
double DisplayObject::height() const {
    return localMatrix().apply(localBounds()).height;
}

void DisplayObject::setWidth(double w) {
    Rect b = localBounds();
    // Empty bounds have no factor to scale by. Otherwise scaleX is replaced, not multiplied: local
    // width 50 and w = 100 give 2.
    if (b.width <= 0) return;
    setScaleX(w / b.width);
}

void DisplayObject::setHeight(double h) {
    Rect b = localBounds();
    if (b.height <= 0) return;
    setScaleY(h / b.height);
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    // The count moves from the old mask to the new one, so setting the same mask again leaves
    // isMask() unchanged.
    if (mask_) --mask_->maskUsers_;
    mask_ = std::move(mask);
    if (mask_) ++mask_->maskUsers_;
    invalidate();
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    Point g{stageX, stageY};
    if (!shapeFlag) return boundsIn(nullptr).contains(g);
    return hitShape(globalToLocal(g));
}

void DisplayObject::invalidate() {
    ++revision_;
    if (auto s = stage()) s->noteChange();
}

std::string DisplayObject::path() const {
    // Paths start at the application root's children (the stage's first child); objects
    // placed straight on the stage start with "@stage".
    std::string out;
    // The walk goes from leaf to root, so each part is put in front: "playBtn", then "menu", gives
    // "menu.playBtn".
    auto join = [&](const std::string& part) { out = out.empty() ? part : part + "." + out; };
    std::shared_ptr<const DisplayObject> node =
        std::static_pointer_cast<const DisplayObject>(weak_from_this().lock());
    const DisplayObject* cur = this;
    while (true) {
        auto p = cur->parent();
        if (!p) break;
        if (!p->parent() && dynamic_cast<const Stage*>(p.get())) {
            if (p->getChildIndex(*cur) != 0) {
                join(cur->name());
                join("@stage");
            }
            break;
        }
        join(cur->name());
        // Keeps the parent alive for the next round, since `cur` is a raw pointer.
        node = p;
        cur = p.get();
    }
    return out;
}

bool DisplayObject::dispatchEvent(Event& event) {
    auto self = weak_from_this().lock();
    setTarget(event, self);
    if (!event.bubbles()) {
        invokeListeners(event);
        return !event.isDefaultPrevented();
    }
    // The chain is fixed before any listener runs, so listeners may reparent freely.
    std::vector<std::shared_ptr<DisplayObject>> chain;
    if (self) chain.push_back(std::static_pointer_cast<DisplayObject>(self));
    for (auto p = parent(); p; p = p->parent()) chain.push_back(p);
    for (auto& node : chain) {
        node->invokeListeners(event);
        // Checked after the node's listeners were invoked, so stopping affects only the ancestors
        // still to come.
        if (event.propagationStopped()) break;
    }
    return !event.isDefaultPrevented();
}

void DisplayObject::listenersChanged(std::string_view) {}

}  // namespace rt
