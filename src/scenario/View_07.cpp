/*
 * Using the assembled pump on its bracket shows it and only then binds the switch. The switch in
 * turn shows the pump running and moves view_02 to its frame 2.
 */
#include "scenario/View_07.h"

#include "scenario/View_02.h"
#include "scenario/View_03.h"

namespace scenario {

View_07::View_07() : ShipView("View_07") {
    addFrameScript(1, &View_07::frame1);
}

void View_07::frame1() {
    show("activatedPump", false);
    show("fixedPump", false);
    auto self = weakSelf<View_07>();
    mayday::GameAPI::useItemButton(part("fixPump"), "itemRingPumpWHose", true, [self] {
        auto v = self.lock();
        if (!v) return;
        v->show("fixedPump", true);
        // The switch works only once the pump is fitted, and then only with power.
        mayday::GameAPI::simpleButton(
            v->part("activatePump"),
            [self] {
                if (auto pumpRoom = self.lock()) pumpRoom->show("activatedPump", true);
                if (auto companionway = view<View_02>("view_02")) companionway->gotoAndStop(2);
            },
            [] {
                // Reads the flag at each call instead of capturing its value, so a generator
                // started after the pump was fitted still counts. Without view_03 there is no
                // power.
                auto generator = view<View_03>("view_03");
                return generator && generator->generatorActivated;
            });
    });
}

}  // namespace scenario
