#pragma once

namespace game {

class View;

// Asks the window to draw ahead, while it idles, the art of the views the arrows of `current`
// and its hotspots lead to (the arrows' first), then of the other views, nearest first.
void drawAheadFrom(const View& current);

}  // namespace game
