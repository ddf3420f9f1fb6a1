/*
 * A click hands over to GameAPI::gotoMainGame; the event itself goes unread.
 */
#include "clips/SkipButton.h"

#include "app/GameAPI.h"

namespace clips {

void SkipButton::onClick(rt::Event&) {
    mayday::GameAPI::gotoMainGame();
}

}  // namespace clips
