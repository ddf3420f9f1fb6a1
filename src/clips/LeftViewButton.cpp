/*
 * Pointer over: the cursor, if one exists, gets showLeft. Click: Game::playLeftView does the rest.
 */
#include "clips/LeftViewButton.h"

#include "game/Cursor.h"
#include "game/Game.h"

namespace clips {

void LeftViewButton::onOver(rt::Event&) {
    if (auto cursor = game::Game::cursor()) cursor->showLeft();
}

void LeftViewButton::onClick(rt::Event&) {
    game::Game::playLeftView();
}

}  // namespace clips
