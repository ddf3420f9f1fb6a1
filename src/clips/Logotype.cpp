#include "clips/Logotype.h"

namespace clips {

Logotype::Logotype() {
    addFrameScript(1, &Logotype::frame1);
}

void Logotype::frame1() {
    setButtonMode(true);
    setUseHandCursor(true);
    addEventListener(rt::Event::CLICK, std::static_pointer_cast<Logotype>(shared_from_this()),
                     &Logotype::onMouseClick);
}

void Logotype::onMouseClick(rt::Event&) {}

}  // namespace clips
