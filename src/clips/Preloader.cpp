/*
 * The last frame's script stops the clip, then moves the root, if it is on the stage.
 */
#include "clips/Preloader.h"

#include "clips/Root.h"

namespace clips {

Preloader::Preloader() {
    addFrameScript(LAST_FRAME, &Preloader::finish);
}

void Preloader::finish() {
    stop();
    if (auto root = rootOf(*this)) root->gotoAndStop(2);
}

}  // namespace clips
