/*
 * Frame 1 only halts the timeline. Frame 2 hides the open door and the way through it, then binds
 * the patch pickup and the use of the patch, which shows both.
 */
#include "scenario/View_02.h"

namespace scenario {

View_02::View_02() : ShipView("View_02") {
    addFrameScript(1, &View_02::frame1);
    addFrameScript(2, &View_02::frame2);
}

void View_02::frame1() {
    stop();
}

void View_02::frame2() {
    stop();
    show("openedDoor", false);
    show("goto06", false);
    mayday::GameAPI::getItemButton(part("itemMagneticPatch"), "itemMagneticPatch");
    // Weak, so the callback does not keep the view alive and does nothing once it is gone.
    auto self = weakSelf<View_02>();
    mayday::GameAPI::useItemButton(part("useMagneticPatch"), "itemMagneticPatch", true, [self] {
        if (auto v = self.lock()) {
            v->show("openedDoor", true);
            v->show("goto06", true);
        }
    });
    // Bound now, but out of reach until the door is open.
    mayday::GameAPI::addViewButton(part("goto06"), "view_06");
}

}  // namespace scenario
