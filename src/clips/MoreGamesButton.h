#pragma once

#include "clips/RolloverButton.h"

namespace clips {

// More games, on the menu: highlights under the pointer; a click does nothing in this game.
class MoreGamesButton : public RolloverButton {};

}  // namespace clips
