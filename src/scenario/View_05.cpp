#include "scenario/View_05.h"

#include "app/InventoryAPI.h"
#include "scenario/View_03.h"

namespace scenario {

View_05::View_05() : ShipView("View_05") {
    addFrameScript(1, &View_05::frame1);
}

void View_05::frame1() {
    show("fixedWires", false);
    show("fixedMicrophone", false);
    radioFixed = false;
    mayday::GameAPI::getItemButton(part("itemMicrophone"), "itemMicrophone");
    auto self = weakSelf<View_05>();
    mayday::GameAPI::useItemButton(part("fixWires"), "itemInsulatingTape", true, [self] {
        if (auto v = self.lock()) v->repaired("fixedWires");
    });
    mayday::GameAPI::useItemButton(part("fixMicrophone"), "itemMicrophoneWWires", true, [self] {
        if (auto v = self.lock()) v->repaired("fixedMicrophone");
    });
}

void View_05::repaired(const char* shown) {
    show(shown, true);
    auto wires = part("fixedWires");
    auto microphone = part("fixedMicrophone");
    // Read back from what is shown, so neither repair has to come first: with only the wires done,
    // the microphone is still hidden and this stays false.
    radioFixed = wires && wires->visible() && microphone && microphone->visible();
    initRadio();
}

void View_05::initRadio() {
    auto generator = view<View_03>("view_03");
    const bool powered = generator && generator->generatorActivated;
    // Every event that can mend or power the set comes through here, so the lamp is set here;
    // it stays as set while the player is elsewhere on the ship.
    if (auto lamp = part("powerLamp")) {
        lamp->setVisible(radioFixed && powered);
        lamp->setMouseEnabled(false);
    }
    if (radioFixed && mayday::InventoryAPI::hasItem("itemRadioFrequency") && powered)
        mayday::GameAPI::addViewButton(part("goto08"), "view_08");
}

}  // namespace scenario
