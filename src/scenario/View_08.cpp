/*
 * Connects the radio dial in this view's art to the end of the game, which its solution brings on.
 */
#include "scenario/View_08.h"

#include "scenario/RadioDial.h"

namespace scenario {

View_08::View_08() : ShipView("View_08") {
    addFrameScript(1, &View_08::frame1);
}

void View_08::frame1() {
    auto dial = std::dynamic_pointer_cast<RadioDial>(part("puzzle"));
    if (dial) dial->onSolve = [] { mayday::GameAPI::gotoGameOver(); };
}

}  // namespace scenario
