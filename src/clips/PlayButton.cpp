/*
 * Forwards its click to GameAPI, which goes to the intro.
 */
#include "clips/PlayButton.h"

#include "GameAPI.h"

namespace clips {

void PlayButton::onClick(rt::Event&) {
    mayday::GameAPI::gotoIntro();
}

}  // namespace clips
