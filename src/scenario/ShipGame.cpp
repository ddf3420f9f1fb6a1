#include "scenario/ShipGame.h"

#include "scenario/ShipSetup.h"

namespace scenario {

ShipGame::ShipGame() {
    // Frame 1 runs before the first-frame scripts of the views inside, which bind hotspots
    // to what this registers.
    addFrameScript(1, [] { setUpShip(); });
}

}  // namespace scenario
