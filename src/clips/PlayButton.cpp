/*
 * A click goes straight to GameAPI::gotoIntro; no state is kept here.
 */
#include "clips/PlayButton.h"

#include "app/GameAPI.h"

namespace clips {

void PlayButton::onClick(rt::Event&) {
    mayday::GameAPI::gotoIntro();
}

}  // namespace clips
