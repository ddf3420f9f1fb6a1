/*
 * Sets up hand-pointer behaviour on the first frame and subscribes an empty click handler.
 */
#include "clips/Logotype.h"

namespace clips {

Logotype::Logotype() {
    addFrameScript(1, &Logotype::frame1);
}

void Logotype::frame1() {
    setButtonMode(true);
    setUseHandCursor(true);
    listen(rt::Event::CLICK, &Logotype::onMouseClick);
}

void Logotype::onMouseClick(rt::Event&) {}

}  // namespace clips
