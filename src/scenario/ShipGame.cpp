#include "scenario/ShipGame.h"

#include "scenario/ShipSetup.h"
#include "scenario/ShipView.h"

namespace scenario {

ShipGame::ShipGame() {
    addFrameScript(1, &ShipGame::frame1);
}

void ShipGame::frame1() {
    // Runs before the first-frame scripts of the views inside, which bind hotspots to what
    // the setup registers.
    if (holdsTheShip()) setUpShip();
}

bool ShipGame::holdsTheShip() const {
    auto container = views();
    if (!container) return false;
    for (const auto& v : container->children())
        if (std::dynamic_pointer_cast<ShipView>(v)) return true;
    return false;
}

}  // namespace scenario
