/*
 * Hands the clip to useHitChild from the script of frame 1, not from the constructor.
 */
#include "clips/HitAreaClip.h"

#include "game/HitArea.h"

namespace clips {

HitAreaClip::HitAreaClip() {
    addFrameScript(1, &HitAreaClip::frame1);
}

void HitAreaClip::frame1() {
    game::useHitChild(*this);
}

}  // namespace clips
