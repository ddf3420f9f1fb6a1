/*
 * Sets the control up on frame 1 rather than at construction: hit area, hand cursor and three
 * pointer listeners. Over and click are left to the subclass.
 */
#include "clips/ViewButton.h"

#include "game/Cursor.h"
#include "game/Game.h"
#include "game/HitArea.h"

namespace clips {

ViewButton::ViewButton() {
    addFrameScript(1, &ViewButton::frame1);
}

void ViewButton::frame1() {
    game::useHitChild(*this);
    setButtonMode(true);
    setUseHandCursor(true);
    listen(rt::Event::MOUSE_OVER, &ViewButton::onOver);
    listen(rt::Event::MOUSE_OUT, &ViewButton::onOut);
    listen(rt::Event::CLICK, &ViewButton::onClick);
}

void ViewButton::onOut(rt::Event&) {
    // Game::cursor() is null until the cursor clip's first frame registers it.
    if (auto cursor = game::Game::cursor()) cursor->showForth();
}

}  // namespace clips
