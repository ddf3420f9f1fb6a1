/*
 * Hovering asks the game cursor, when there is one, for showBack; a click goes to
 * Game::playBackView.
 */
#include "clips/BackViewButton.h"

#include "game/Cursor.h"
#include "game/Game.h"

namespace clips {

void BackViewButton::onOver(rt::Event&) {
    if (auto cursor = game::Game::cursor()) cursor->showBack();
}

void BackViewButton::onClick(rt::Event&) {
    game::Game::playBackView();
}

}  // namespace clips
