/*
 * Hands the clip's hit area to its `hit` child once frame 1 runs.
 */
#include "clips/scene01.h"

#include "game/HitArea.h"

namespace clips {

scene01::scene01() {
    addFrameScript(1, &scene01::frame1);
}

void scene01::frame1() {
    useHitChild(*this);
}

}  // namespace clips
