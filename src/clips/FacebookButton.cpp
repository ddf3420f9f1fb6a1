/*
 * A two-frame hand-pointer button that stops on either frame; its click handler is subscribed but
 * empty.
 */
#include "clips/FacebookButton.h"

namespace clips {

FacebookButton::FacebookButton() {
    addFrameScript(1, &FacebookButton::frame1);
    addFrameScript(2, [this] { stop(); });
}

void FacebookButton::frame1() {
    stop();
    setButtonMode(true);
    setUseHandCursor(true);
    listen(rt::Event::CLICK, &FacebookButton::onClick);
}

void FacebookButton::onClick(rt::Event&) {}

}  // namespace clips
