#pragma once

namespace game {

class View;

// Asks the window to draw ahead, while it idles, the art of the views the arrows of `current`
// lead to (the other views would push those out of the raster cache's budget).
void drawAheadFrom(const View& current);

}  // namespace game
