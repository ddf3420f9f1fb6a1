/*
 * Offers the two items of this room, with no follow-up action when either of them is taken.
 */
#include "scenario/View_06.h"

namespace scenario {

View_06::View_06() : ShipView("View_06") {
    addFrameScript(1, &View_06::frame1);
}

void View_06::frame1() {
    mayday::GameAPI::getItemButton(part("itemWires"), "itemWires");
    mayday::GameAPI::getItemButton(part("itemInsulatingTape"), "itemInsulatingTape");
}

}  // namespace scenario
