#include "scenario/ScenarioClasses.h"

#include "art/Library.h"
#include "scenario/scene08.h"
#include "scenario/scene09.h"

namespace scenario {

void registerScenarioClasses(rt::Library& library) {
    library.registerClass<scene08>("scene08");
    library.registerClass<scene09>("scene09");
}

}  // namespace scenario
