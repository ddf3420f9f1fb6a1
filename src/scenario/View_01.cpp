/*
 * Binds the deck's single frame: one item to pick up and one way on to view_04.
 */
#include "scenario/View_01.h"

namespace scenario {

View_01::View_01() : ShipView("View_01") {
    addFrameScript(1, &View_01::frame1);
}

void View_01::frame1() {
    mayday::GameAPI::getItemButton(part("itemRingPump"), "itemRingPump");
    mayday::GameAPI::addViewButton(part("goto04"), "view_04");
}

}  // namespace scenario
