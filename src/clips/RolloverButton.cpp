/*
 * Switches between two stopped frames as the pointer enters and leaves, with click and set-up
 * steps that derived buttons override.
 */
#include "clips/RolloverButton.h"

namespace clips {

RolloverButton::RolloverButton() {
    addFrameScript(1, &RolloverButton::frame1);
    addFrameScript(2, &RolloverButton::frame2);
}

void RolloverButton::frame1() {
    stop();
    // Runs again whenever onOut() returns to frame 1, so an override must tolerate repeated calls.
    prepare();
    setButtonMode(true);
    setUseHandCursor(true);
    setMouseChildren(false);
    listen(rt::Event::CLICK, &RolloverButton::onClick);
    listen(rt::Event::MOUSE_OVER, &RolloverButton::onOver);
    listen(rt::Event::MOUSE_OUT, &RolloverButton::onOut);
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
