#pragma once

namespace rt {
class Library;
}

namespace scenario {

// Gives the ship's symbols their classes: the radio dial scene08 and the safe keypad scene09.
void registerScenarioClasses(rt::Library& library);

}  // namespace scenario
