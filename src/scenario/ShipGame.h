#pragma once

#include "game/Game.h"

namespace scenario {

// The ship's game clip: the engine's game clip whose first frame sets up the ship. It is the
// class of the art's "Game" symbol, so the engine itself carries no content. A game clip
// whose `views` hold none of the ship's view clips is some other scene built on the engine
// (the engine's own test games set theirs up by script): the setup leaves it alone.
class ShipGame : public game::Game {
  public:
    ShipGame();

  private:
    void frame1();
    bool holdsTheShip() const;
};

}  // namespace scenario
