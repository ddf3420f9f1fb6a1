#include "game/SparkleEffect.h"

namespace game {

SparkleEffect::SparkleEffect() {
    addFrameScript(1, &SparkleEffect::frame1);
    addFrameScript(LAST_FRAME, &SparkleEffect::lastFrame);
}

void SparkleEffect::frame1() {
    // Drawn over the hotspots, it must not take their clicks.
    setMouseEnabled(false);
    setMouseChildren(false);
    listen(rt::Event::REMOVED_FROM_STAGE, &SparkleEffect::stopSelf);
    play();
}

void SparkleEffect::stopSelf(rt::Event&) {
    gotoAndStop(LAST_FRAME);
    // A sparkle without the full timeline (no art) ends here as well.
    if (currentFrame() != LAST_FRAME) lastFrame();
}

void SparkleEffect::lastFrame() {
    stop();
    // Leaving the parent announces the removal again while it is under way.
    if (ending_) return;
    ending_ = true;
    unlisten(rt::Event::REMOVED_FROM_STAGE, &SparkleEffect::stopSelf);
    if (auto p = parent()) p->removeChild(*this);
}

bool SparkleEffect::listening() const {
    return hasListener(rt::Event::REMOVED_FROM_STAGE, this, &SparkleEffect::stopSelf);
}

}  // namespace game
