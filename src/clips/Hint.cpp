/*
 * Registers itself with Game on its first frame and starts out hidden. From then on showHint() and
 * hideHint() switch visibility and the ENTER_FRAME subscription together, so the label tracks the
 * pointer only while shown.
 */
#include "clips/Hint.h"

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
    // Without a `hintText` child the text is dropped, and text() goes on returning an empty
    // string.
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
    setPosition(stage->mouseX(), stage->mouseY());
}

}  // namespace clips
