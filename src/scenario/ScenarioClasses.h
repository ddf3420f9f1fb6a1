#pragma once

namespace rt {
class Library;
}

namespace scenario {

// Gives the ship's symbols their classes: the game clip that sets the ship up, the nine views
// View_01 to View_09, the radio dial (RadioDial, the art's scene08) and the safe keypad
// (SafeKeypad, scene09). Call after the engine's classes, whose bare game clip this replaces.
void registerScenarioClasses(rt::Library& library);

}  // namespace scenario
