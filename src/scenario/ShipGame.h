#pragma once

#include "game/Game.h"

namespace scenario {

// The ship's game clip: the engine's game clip whose first frame sets up the ship. It is the
// class of the art's "Game" symbol, so the engine itself carries no content.
class ShipGame : public game::Game {
  public:
    ShipGame();
};

}  // namespace scenario
