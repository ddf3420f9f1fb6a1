/*
 * Forwards its click to GameAPI, which goes to the main game.
 */
#include "clips/SkipButton.h"

#include "GameAPI.h"

namespace clips {

void SkipButton::onClick(rt::Event&) {
    mayday::GameAPI::gotoMainGame();
}

}  // namespace clips
