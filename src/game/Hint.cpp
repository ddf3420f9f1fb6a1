#include "game/Hint.h"

#include <algorithm>

#include "display/Stage.h"
#include "game/Game.h"

namespace clips {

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
    }
    setPosition(x, y);
}

}  // namespace clips
