#include "scenario/View_03.h"

#include "scenario/View_04.h"
#include "scenario/View_05.h"

namespace scenario {

View_03::View_03() : ShipView("View_03") {
    addFrameScript(1, &View_03::frame1);
}

void View_03::frame1() {
    show("activatedGenerator", false);
    // The running generator lights the whole room: its light takes no clicks, so the hose
    // and the safe code can still be picked up under it.
    if (auto running = part("activatedGenerator")) {
        running->setMouseEnabled(false);
        running->setMouseChildren(false);
    }
    generatorActivated = false;
    mayday::GameAPI::getItemButton(part("itemHose"), "itemHose");
    mayday::GameAPI::getItemButton(part("itemSafeCode"), "itemSafeCode", [] {
        if (auto cabin = view<View_04>("view_04")) cabin->initSafeView();
    });
    auto self = weakSelf<View_03>();
    mayday::GameAPI::useItemButton(part("useLever"), "itemLever", true, [self] {
        auto v = self.lock();
        if (!v) return;
        v->show("activatedGenerator", true);
        v->generatorActivated = true;
        if (auto radio = view<View_05>("view_05")) radio->initRadio();
    });
}

}  // namespace scenario
