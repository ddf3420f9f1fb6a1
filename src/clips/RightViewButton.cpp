/*
 * Passes a click to Game::playRightView, and calls showRight on hover unless there is no cursor.
 */
#include "clips/RightViewButton.h"

#include "game/Cursor.h"
#include "game/Game.h"

namespace clips {

void RightViewButton::onOver(rt::Event&) {
    if (auto cursor = game::Game::cursor()) cursor->showRight();
}

void RightViewButton::onClick(rt::Event&) {
    game::Game::playRightView();
}

}  // namespace clips
