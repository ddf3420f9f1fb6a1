/*
 * Replaces the system pointer with this clip. Frame 1 registers the clip with Game and calls
 * show(), which starts a tick listener that copies the stage's mouse position; hide() gives the
 * system pointer back and removes that listener.
 */
#include "game/Cursor.h"

#include "Runtime.h"
#include "game/Game.h"

namespace game {

Cursor::Cursor() {
    addFrameScript(1, &Cursor::frame1);
    // Playback that enters any of frames 2 to 5 halts there.
    for (int frame = 2; frame <= 5; ++frame) addFrameScript(frame, &Cursor::stopFrame);
}

void Cursor::frame1() {
    stop();
    auto self = sharedAs<Cursor>();
    if (!self) return;
    game::Game::setCursor(self);
    setMouseEnabled(false);
    setMouseChildren(false);
    show();
}

void Cursor::show() {
    setVisible(true);
    if (auto rt = runtime()) {
        rt->mouse().hide();
        rt->mouse().setDrawnCursor(sharedAs<Cursor>());
    }
    listen(rt::Event::ENTER_FRAME, &Cursor::updatePosition);
}

void Cursor::hide() {
    setVisible(false);
    if (auto rt = runtime()) {
        rt->mouse().show();
        rt->mouse().setDrawnCursor({});
    }
    unlisten(rt::Event::ENTER_FRAME, &Cursor::updatePosition);
}

bool Cursor::following() const {
    // The listener itself is the state, so no separate flag can disagree with it.
    return hasListener(rt::Event::ENTER_FRAME, this, &Cursor::updatePosition);
}

void Cursor::updatePosition(rt::Event&) {
    // Off the stage there is no pointer to follow.
    auto stage = this->stage();
    if (!stage) return;
    setPosition(stage->mouseX(), stage->mouseY());
}

}  // namespace game
