/*
 * Ties symbol names of the art to the classes that give them their behaviour.
 */
#include "scenario/ScenarioClasses.h"

#include "art/Library.h"
#include "scenario/RadioDial.h"
#include "scenario/SafeKeypad.h"
#include "scenario/ShipGame.h"
#include "scenario/View_01.h"
#include "scenario/View_02.h"
#include "scenario/View_03.h"
#include "scenario/View_04.h"
#include "scenario/View_05.h"
#include "scenario/View_06.h"
#include "scenario/View_07.h"
#include "scenario/View_08.h"
#include "scenario/View_09.h"

namespace scenario {

void registerScenarioClasses(rt::Library& library) {
    // Replaces the engine's bare game clip: the ship's game sets itself up on its first frame.
    library.registerClass<ShipGame>("Game");
    // ShipView::view casts the view it finds to one of these classes, so the calls between views
    // depend on these entries.
    library.registerClass<View_01>("View_01");
    library.registerClass<View_02>("View_02");
    library.registerClass<View_03>("View_03");
    library.registerClass<View_04>("View_04");
    library.registerClass<View_05>("View_05");
    library.registerClass<View_06>("View_06");
    library.registerClass<View_07>("View_07");
    library.registerClass<View_08>("View_08");
    library.registerClass<View_09>("View_09");
    // View_08 and View_09 cast their puzzle part to these two classes; if the cast fails, they set
    // no solve callback.
    library.registerClass<RadioDial>("scene08");
    library.registerClass<SafeKeypad>("scene09");
}

}  // namespace scenario
