#include "clips/ViewButton.h"

#include "clips/Cursor.h"
#include "clips/HitArea.h"
#include "game/Game.h"

namespace clips {

ViewButton::ViewButton() {
    addFrameScript(1, &ViewButton::frame1);
}

void ViewButton::frame1() {
    useHitChild(*this);
    setButtonMode(true);
    setUseHandCursor(true);
    auto self = std::static_pointer_cast<ViewButton>(weak_from_this().lock());
    if (!self) return;
    addEventListener(rt::Event::MOUSE_OVER, self, &ViewButton::onOver);
    addEventListener(rt::Event::MOUSE_OUT, self, &ViewButton::onOut);
    addEventListener(rt::Event::CLICK, self, &ViewButton::onClick);
}

void ViewButton::onOut(rt::Event&) {
    if (auto cursor = game::Game::cursor()) cursor->showForth();
}

}  // namespace clips
