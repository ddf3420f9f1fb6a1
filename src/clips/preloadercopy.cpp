/*
 * On its last frame it stops and sends the root to frame 2, stopped there.
 */
#include "clips/preloadercopy.h"

#include "clips/Root.h"

namespace clips {

preloadercopy::preloadercopy() {
    addFrameScript(LAST_FRAME, &preloadercopy::finish);
}

void preloadercopy::finish() {
    stop();
    if (auto root = rootOf(*this)) root->gotoAndStop(2);
}

}  // namespace clips
