#include "clips/RolloverButton.h"

namespace clips {

RolloverButton::RolloverButton() {
    addFrameScript(1, &RolloverButton::frame1);
    addFrameScript(2, &RolloverButton::frame2);
}

void RolloverButton::frame1() {
    stop();
    prepare();
    setButtonMode(true);
    setUseHandCursor(true);
    setMouseChildren(false);
    auto self = std::static_pointer_cast<RolloverButton>(shared_from_this());
    addEventListener(rt::Event::CLICK, self, &RolloverButton::onClick);
    addEventListener(rt::Event::MOUSE_OVER, self, &RolloverButton::onOver);
    addEventListener(rt::Event::MOUSE_OUT, self, &RolloverButton::onOut);
}

void RolloverButton::frame2() {
    stop();
}

void RolloverButton::onClick(rt::Event&) {}

void RolloverButton::onOver(rt::Event&) {
    gotoAndStop(2);
}

void RolloverButton::onOut(rt::Event&) {
    gotoAndStop(1);
}

}  // namespace clips
