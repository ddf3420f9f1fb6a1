/*
 * Keeps an ordered list of children, back to front, and the parent link of each in step with it.
 * Adding takes a child out of its old parent first, and both adding and removing tell the whole
 * subtree when this container is on the stage. Listeners run in the middle of these calls and may
 * change the tree, so lists are copied and indexes looked up again. Bounds and hit tests walk the
 * same list, mapping through each child's matrix and applying its mask.
 */
#include "display/Container.h"

#include <algorithm>

#include "display/Stage.h"

namespace rt {

namespace {

// Added/removed-from-stage go to every node of the subtree, parents first.
void announce(const std::shared_ptr<DisplayObject>& node, std::string_view type) {
    Event e(type);
    node->dispatchEvent(e);
    if (auto c = std::dynamic_pointer_cast<Container>(node)) {
        // Copied after the node's own listeners have run, so children they added are included,
        // while later changes don't disturb the loop.
        auto kids = c->children();
        for (auto& k : kids) announce(k, type);
    }
}

}  // namespace

Container::~Container() = default;

std::shared_ptr<DisplayObject> Container::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

std::shared_ptr<DisplayObject> Container::getChildByName(std::string_view name) const {
    // Looks at direct children alone; of several with the same name the lowest one is returned.
    for (auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int Container::getChildIndex(const DisplayObject& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &child) return static_cast<int>(i);
    return -1;
}

bool Container::contains(const DisplayObject& object) const {
    // An object counts as containing itself.
    if (&object == this) return true;
    for (auto p = object.parent(); p; p = p->parent())
        if (p.get() == this) return true;
    return false;
}

std::shared_ptr<DisplayObject> Container::addChild(std::shared_ptr<DisplayObject> child) {
    int index = numChildren();
    // A child already here is taken out before it is put back, so the end lies one lower: with
    // three children it goes to index 2.
    if (child && child->parent().get() == this) --index;
    return addChildAt(std::move(child), index);
}

std::shared_ptr<DisplayObject> Container::addChildAt(std::shared_ptr<DisplayObject> child,
                                                     int index) {
    if (!child || child.get() == this) return child;
    if (auto* asContainer = dynamic_cast<Container*>(child.get());
        asContainer && asContainer->contains(*this))
        return child;  // would make a cycle
    // Must come before the clamp: if the old parent is this container, the list gets shorter and
    // the index counts without the child.
    if (auto old = child->parent()) old->removeChild(*child);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    // shared_from_this needs a shared_ptr that already owns this container, so children can't be
    // added in a constructor.
    child->setParent(std::static_pointer_cast<Container>(shared_from_this()));
    child->invalidate();
    invalidate();
    // Announced once the child is in the list and linked, so listeners can reach its parent. On
    // removal the order is reversed: listeners run while the child is still in place.
    if (onStage()) {
        announce(child, Event::ADDED_TO_STAGE);
        child->stageChanged(true);
    }
    return child;
}

std::shared_ptr<DisplayObject> Container::removeChild(const DisplayObject& child) {
    int i = getChildIndex(child);
    return i < 0 ? nullptr : removeChildAt(i);
}

std::shared_ptr<DisplayObject> Container::removeChildAt(int index) {
    auto child = getChildAt(index);
    if (!child) return nullptr;
    if (onStage()) {
        announce(child, Event::REMOVED_FROM_STAGE);
        child->stageChanged(false);
    }
    // A listener may already have moved it.
    int now = getChildIndex(*child);
    // If a listener has already taken the child out, its list entry and parent are no longer this
    // call's to change.
    if (now >= 0) {
        invalidate();
        children_.erase(children_.begin() + now);
        child->setParent(nullptr);
    }
    return child;
}

void Container::removeChildren() {
    while (numChildren() > 0) removeChildAt(numChildren() - 1);
}

void Container::setChildIndex(const DisplayObject& child, int index) {
    int i = getChildIndex(child);
    if (i < 0) return;
    // Holds the child while it is out of the list. No stage events are sent, since its parent
    // stays the same.
    auto keep = children_[static_cast<std::size_t>(i)];
    children_.erase(children_.begin() + i);
    // The index counts after the removal: moving A to 2 in A, B, C gives B, C, A.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
    invalidate();
}

Rect Container::localBounds() const {
    Rect r;
    for (auto& c : children_) {
        if (c->isMask()) continue;
        Rect b = c->localMatrix().apply(c->localBounds());
        // Cut to the mask's bounding box, not its shape, so the result may be larger than what
        // shows.
        if (auto m = c->mask()) b = b.intersected(m->boundsIn(this));
        r = r.united(b);
    }
    return r;
}

bool Container::hitShape(Point local) const {
    // From the last child to the first, because later children are drawn on top.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto& c = *it;
        if (!c->visible() || c->isMask()) continue;
        Point p = c->localMatrix().inverted().apply(local);
        if (auto m = c->mask()) {
            // The mask may have a different parent, so the point goes to it by way of global
            // coordinates. A point outside the mask falls through to the children below.
            Point mp = m->globalToLocal(localToGlobal(local));
            if (!m->hitShape(mp)) continue;
        }
        if (c->hitShape(p)) return true;
    }
    return false;
}

void Container::stageChanged(bool added) {
    for (auto& c : children_) c->stageChanged(added);
}

}  // namespace rt
