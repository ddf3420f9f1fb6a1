#include "SparkleEffect.h"

namespace mayday {

SparkleEffect::SparkleEffect() {
    addFrameScript(1, &SparkleEffect::frame1);
    addFrameScript(LAST_FRAME, &SparkleEffect::lastFrame);
}

void SparkleEffect::frame1() {
    auto self = std::static_pointer_cast<SparkleEffect>(weak_from_this().lock());
    if (!self) return;
    // Drawn over the hotspots, it must not take their clicks.
    setMouseEnabled(false);
    setMouseChildren(false);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, self, &SparkleEffect::stopSelf);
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
    if (_ending) return;
    _ending = true;
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &SparkleEffect::stopSelf);
    if (auto p = parent()) p->removeChild(*this);
}

bool SparkleEffect::listening() const {
    return hasListener(rt::Event::REMOVED_FROM_STAGE, this, &SparkleEffect::stopSelf);
}

}  // namespace mayday
