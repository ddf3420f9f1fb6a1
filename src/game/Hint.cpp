#include "game/Hint.h"

#include <algorithm>

#include "display/Container.h"
#include "display/Stage.h"
#include "game/Game.h"

namespace game {

namespace {

bool shows(const rt::DisplayObject& object) {
    if (!object.onStage()) return false;
    for (const rt::DisplayObject* o = &object; o; o = o->parent().get())
        if (!o->visible()) return false;
    return true;
}

// What of `object` a player sees (stage units): its visible parts, not the invisible hit area
// that only widens where it takes the pointer.
rt::Rect drawnBounds(const rt::DisplayObject& object) {
    const auto* c = dynamic_cast<const rt::Container*>(&object);
    if (!c) return object.boundsIn(nullptr);
    rt::Rect r;
    for (const auto& child : c->children()) {
        if (!child->visible() || child->isMask()) continue;
        rt::Rect b = drawnBounds(*child);
        if (auto m = child->mask()) b = b.intersected(m->boundsIn(nullptr));
        r = r.united(b);
    }
    return r;
}

}  // namespace

Hint::Hint() {
    addFrameScript(1, &Hint::frame1);
}

void Hint::frame1() {
    auto self = sharedAs<Hint>();
    if (!self) return;
    game::Game::setHint(self);
    setMouseEnabled(false);
    setMouseChildren(false);
    setVisible(false);
}

std::string Hint::text() const {
    auto f = field();
    return f ? f->text() : std::string();
}

void Hint::setText(std::string text) {
    if (auto f = field()) f->setText(std::move(text));
}

void Hint::showHint() {
    setVisible(true);
    listen(rt::Event::ENTER_FRAME, &Hint::updatePosition);
}

void Hint::hideHint() {
    setVisible(false);
    unlisten(rt::Event::ENTER_FRAME, &Hint::updatePosition);
}

bool Hint::following() const {
    return hasListener(rt::Event::ENTER_FRAME, this, &Hint::updatePosition);
}

void Hint::updatePosition(rt::Event&) {
    // Off the stage there is no pointer to follow.
    auto stage = this->stage();
    if (!stage) return;
    double x = stage->mouseX(), y = stage->mouseY();
    // Where the art puts the label about the pointer, moved up out of what it must not
    // cover, then back inside the stage.
    rt::Rect label = localMatrix().apply(localBounds());
    label.x -= this->x();
    label.y -= this->y();
    if (!label.empty()) {
        if (keepAbove_ && y + label.bottom() > *keepAbove_) y = *keepAbove_ - label.bottom();
        x = std::clamp(x, -label.x, std::max(-label.x, stage->stageWidth() - label.right()));
        y = std::clamp(y, -label.y, std::max(-label.y, stage->stageHeight() - label.bottom()));
        clearOfOthers(label, stage->stageWidth(), x, y);
    }
    setPosition(x, y);
}

void Hint::clearOfOthers(const rt::Rect& label, double stageWidth, double& x, double& y) const {
    std::vector<rt::Rect> others;
    for (const auto& weak : keepOff_)
        if (auto o = weak.lock(); o && o.get() != this && shows(*o))
            others.push_back(drawnBounds(*o));
    // Each pass moves the label off the first one it covers; moving off one can land it on
    // another, which the next pass moves it off. The passes are bounded, as placing a label
    // must never hang a tick.
    for (std::size_t pass = 0; pass <= others.size(); ++pass) {
        auto covered = std::find_if(others.begin(), others.end(), [&](const rt::Rect& o) {
            const rt::Rect at{x + label.x, y + label.y, label.width, label.height};
            return !at.intersected({o.x - GAP, o.y - GAP, o.width + 2 * GAP, o.height + 2 * GAP})
                        .empty();
        });
        if (covered == others.end()) return;
        // The nearer side that keeps the label on the stage, else above.
        const double left = covered->x - GAP - label.right();
        const double right = covered->right() + GAP - label.x;
        const bool leftFits = left + label.x >= 0;
        const bool rightFits = right + label.right() <= stageWidth;
        if (leftFits && (!rightFits || x - left <= right - x))
            x = left;
        else if (rightFits)
            x = right;
        else
            y = covered->y - GAP - label.bottom();
    }
}

}  // namespace game
