/*
 * Finds the object under the pointer and turns moves, presses and releases into events on it.
 * targetAt runs pick down the tree, and moveTo, refresh, press and release each ask it anew
 * instead of relying on an earlier answer. The hovered and pressed objects are held weakly, so one
 * that is destroyed in between gets no further events. Presses and releases carry no position of
 * their own and act at the last one given to moveTo.
 */
#include "display/Pointer.h"

#include "display/Container.h"
#include "display/Stage.h"

namespace rt {

namespace {

bool inside(const DisplayObject& shape, Point g) {
    return shape.hitShape(shape.globalToLocal(g));
}

// The interactive target under `g` within `node`, or null. `shapeHit` reports a hit on drawn
// art that has no target of its own, so that the nearest enabled container can claim it.
std::shared_ptr<DisplayObject> pick(const std::shared_ptr<DisplayObject>& node, Point g,
                                    bool& shapeHit) {
    shapeHit = false;
    if (!node->visible() || node->isMask()) return nullptr;
    // The mask limits the whole subtree: outside it no child is tried either.
    if (auto m = node->mask(); m && !inside(*m, g)) return nullptr;
    auto* c = dynamic_cast<Container*>(node.get());
    if (!c) {
        if (!inside(*node, g)) return nullptr;
        // A leaf with its mouse disabled is treated like plain art: it reports the hit and leaves
        // it to its container.
        shapeHit = true;
        return node->interactive() && node->mouseEnabled() ? node : nullptr;
    }
    // Here the container answers by its own area. Children that are open to the mouse still come
    // first as targets, but h is dropped, so a hit on their plain art doesn't count and the hit
    // area decides.
    if (c->hitArea() || !c->mouseChildren()) {
        if (c->mouseChildren()) {
            const auto kids = c->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                bool h = false;
                if (auto t = pick(*it, g, h)) return t;
            }
        }
        bool hit = c->hitArea() ? inside(*c->hitArea(), g) : inside(*c, g);
        if (hit && c->mouseEnabled()) {
            shapeHit = true;
            return node;
        }
        return nullptr;
    }
    const auto kids = c->children();
    // Later children are stacked on top, so the search runs backwards.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        bool h = false;
        if (auto t = pick(*it, g, h)) return t;
        // If this container has its mouse disabled, the art is passed over: the search goes on to
        // the siblings below, and the parent isn't told of the hit.
        if (h && c->mouseEnabled()) {
            shapeHit = true;
            return node;
        }
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<DisplayObject> Pointer::targetAt(Point g) const {
    auto stage = stage_.lock();
    if (!stage) return nullptr;
    bool h = false;
    if (auto t = pick(stage, g, h)) return t;
    return stage;
}

void Pointer::moveTo(double x, double y) {
    auto stage = stage_.lock();
    if (!stage) return;
    pos_ = {x, y};
    stage->setMousePosition(x, y);
    stage->setMouseInside(true);
    hover(targetAt(pos_));
}

void Pointer::refresh() {
    auto stage = stage_.lock();
    if (!stage || !stage->mouseInside()) return;
    hover(targetAt(pos_));
}

void Pointer::hover(const std::shared_ptr<DisplayObject>& target) {
    auto old = over_.lock();
    if (target == old) return;
    // Set before any event goes out, so a listener that moves or refreshes the pointer is compared
    // with the new target and the old one doesn't get a second out event.
    over_ = target;
    if (old) {
        MouseEvent out(Event::MOUSE_OUT, pos_.x, pos_.y);
        old->dispatchEvent(out);
    }
    if (target) {
        MouseEvent over(Event::MOUSE_OVER, pos_.x, pos_.y);
        target->dispatchEvent(over);
    }
}

void Pointer::leave() {
    auto stage = stage_.lock();
    if (stage) stage->setMouseInside(false);
    if (auto old = over_.lock()) {
        over_.reset();
        MouseEvent out(Event::MOUSE_OUT, pos_.x, pos_.y);
        old->dispatchEvent(out);
    }
}

void Pointer::press() {
    down_ = true;
    auto target = targetAt(pos_);
    pressTarget_ = target;
    if (!target) return;
    MouseEvent e(Event::MOUSE_DOWN, pos_.x, pos_.y);
    target->dispatchEvent(e);
    if (touch_) {
        TouchEvent t(Event::TOUCH_BEGIN, 0, pos_.x, pos_.y);
        target->dispatchEvent(t);
    }
}

void Pointer::release() {
    down_ = false;
    // Looked up again rather than taken from the press, so an object that has moved away or been
    // covered since then gets no click.
    auto target = targetAt(pos_);
    auto pressed = pressTarget_.lock();
    pressTarget_.reset();
    if (!target) return;
    MouseEvent up(Event::MOUSE_UP, pos_.x, pos_.y);
    target->dispatchEvent(up);
    if (touch_) {
        TouchEvent t(Event::TOUCH_END, 0, pos_.x, pos_.y);
        target->dispatchEvent(t);
    }
    // Both pointers were taken before the up event, so tap and click still follow if a listener of
    // that event removes the object from the tree.
    if (pressed && pressed == target) {
        if (touch_) {
            TouchEvent tap(Event::TOUCH_TAP, 0, pos_.x, pos_.y);
            target->dispatchEvent(tap);
        }
        MouseEvent click(Event::CLICK, pos_.x, pos_.y);
        target->dispatchEvent(click);
    }
}

bool Pointer::handCursor() const {
    // Both flags must hold on the same node; a button without the hand cursor doesn't stop an
    // ancestor from showing it.
    for (auto node = over_.lock(); node; node = node->parent())
        if (node->buttonMode() && node->useHandCursor()) return true;
    return false;
}

}  // namespace rt
