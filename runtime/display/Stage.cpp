/*
 * Holds the stage's settings that need more than a plain store, and the tick that drives the tree.
 * A tick collects listeners and clips in one walk, then dispatches enter-frame events, then
 * advances the clips.
 */
#include "display/Stage.h"

#include <functional>

#include "display/Clip.h"

namespace rt {

void Stage::setFrameRate(double fps) {
    // Zero and negative rates are ignored, keeping the last valid one.
    if (fps > 0) frameRate_ = fps;
}
void Stage::setScaleMode(ScaleMode m) {
    scaleMode_ = m;
    invalidate();
}
void Stage::setQuality(Quality q) {
    quality_ = q;
    invalidate();
}
void Stage::setOrientation(std::string o) {
    orientation_ = std::move(o);
}

void Stage::tick() {
    ++ticks_;
    auto self = std::static_pointer_cast<Stage>(shared_from_this());
    // Snapshot first: listeners and frame scripts may change the tree while we walk it.
    std::vector<std::weak_ptr<DisplayObject>> tickers;
    std::vector<std::weak_ptr<Clip>> clips;
    std::function<void(const std::shared_ptr<DisplayObject>&)> walk =
        [&](const std::shared_ptr<DisplayObject>& node) {
            if (node->hasEventListener(Event::ENTER_FRAME)) tickers.push_back(node);
            if (auto clip = std::dynamic_pointer_cast<Clip>(node)) clips.push_back(clip);
            if (auto c = std::dynamic_pointer_cast<Container>(node))
                for (auto& k : c->children()) walk(k);
        };
    walk(self);
    for (auto& w : tickers) {
        auto node = w.lock();
        // An earlier listener may have destroyed this node or taken it off the stage since the
        // snapshot.
        if (!node || node->stage() != self) continue;
        Event e(Event::ENTER_FRAME);
        node->dispatchEvent(e);
    }
    // Runs after the enter-frame events; a clip added since the snapshot waits for a later tick.
    for (auto& w : clips) {
        auto clip = w.lock();
        if (!clip || clip->stage() != self) continue;
        clip->advance();
    }
}

}  // namespace rt
