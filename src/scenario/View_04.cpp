/*
 * Hides the open safe and offers the lever at once, while the way to view_09 stays unbound until
 * the safe code pickup in View_03 calls initSafeView.
 */
#include "scenario/View_04.h"

namespace scenario {

View_04::View_04() : ShipView("View_04") {
    addFrameScript(1, &View_04::frame1);
}

void View_04::frame1() {
    show("openedSafe", false);
    mayday::GameAPI::getItemButton(part("itemLever"), "itemLever");
}

void View_04::initSafeView() {
    mayday::GameAPI::addViewButton(part("goto09"), "view_09");
}

}  // namespace scenario
