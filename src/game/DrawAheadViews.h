#pragma once

namespace game {

class View;

// Asks the window to draw ahead, while it idles, the art of the views the player may go to
// from `current`: those its arrows lead to first, then the other views of the game clip.
void drawAheadFrom(const View& current);

}  // namespace game
