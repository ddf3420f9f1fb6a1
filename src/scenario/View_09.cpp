/*
 * Leads from a keypad to the item behind it: solving the keypad on frame 1 moves the clip to frame
 * 2, whose script offers the pick-up.
 */
#include "scenario/View_09.h"

#include "app/InventoryAPI.h"
#include "scenario/SafeKeypad.h"
#include "scenario/View_05.h"

namespace scenario {

View_09::View_09() : ShipView("View_09") {
    addFrameScript(1, &View_09::frame1);
    addFrameScript(2, &View_09::frame2);
}

void View_09::frame1() {
    stop();
    auto keypad = std::dynamic_pointer_cast<SafeKeypad>(part("puzzle"));
    if (!keypad) return;
    auto self = weakSelf<View_09>();
    keypad->onSolve = [self] {
        mayday::InventoryAPI::removeItem("itemSafeCode");
        if (auto v = self.lock()) v->nextFrame();
    };
}

void View_09::frame2() {
    stop();
    mayday::GameAPI::getItemButton(part("itemRadioFrequency"), "itemRadioFrequency", [] {
        // The card is one of the conditions initRadio checks, so taking it has the radio judged
        // again.
        if (auto radio = view<View_05>("view_05")) radio->initRadio();
    });
}

}  // namespace scenario
