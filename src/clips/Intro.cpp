/*
 * Stops on its last frame and hands playback to the root clip.
 */
#include "clips/Intro.h"

#include "clips/Root.h"

namespace clips {

Intro::Intro() {
    addFrameScript(LAST_FRAME, &Intro::finish);
}

void Intro::finish() {
    stop();
    if (auto root = rootOf(*this)) root->play();
}

}  // namespace clips
