#pragma once

namespace scenario {

// Turns the engine into the ship: the inventory bar as the inventory's GUI, the items, the
// combinations and the views of the tables, then the first view. Runs once per game, after
// the application's reset has emptied the registries; it checks no results.
void setUpShip();

}  // namespace scenario
