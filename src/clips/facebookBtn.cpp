/*
 * A hand-pointer button that stops on both of its frames and subscribes a click handler with no
 * effect.
 */
#include "clips/facebookBtn.h"

namespace clips {

facebookBtn::facebookBtn() {
    addFrameScript(1, &facebookBtn::frame1);
    addFrameScript(2, [this] { stop(); });
}

void facebookBtn::frame1() {
    stop();
    setButtonMode(true);
    setUseHandCursor(true);
    listen(rt::Event::CLICK, &facebookBtn::onClick);
}

void facebookBtn::onClick(rt::Event&) {}

}  // namespace clips
