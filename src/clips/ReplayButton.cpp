/*
 * Leaves the whole return to the menu to GameAPI::gotoMainMenu.
 */
#include "clips/ReplayButton.h"

#include "app/GameAPI.h"

namespace clips {

void ReplayButton::onClick(rt::Event&) {
    mayday::GameAPI::gotoMainMenu();
}

}  // namespace clips
