#include "display/Clip.h"

#include <algorithm>

#include "log/DebugLog.h"

namespace rt {

namespace {
// One shared instance stands in for a missing timeline, so timeline_ can be read without a null
// check.
std::shared_ptr<const Timeline> emptyTimeline() {
    static const auto empty = std::make_shared<const Timeline>();
    return empty;
}
}  // namespace

Clip::Clip() : timeline_(emptyTimeline()) {}
Clip::~Clip() = default;

std::string Clip::currentFrameLabel() const {
    for (auto& [f, l] : timeline_->labels)
        if (f == currentFrame_) return l;
    return {};
}

void Clip::addFrameScript(int frame, std::function<void()> script) {
    if (frame < 1) return;
    // The frame number is the index, so slot 0 stays unused. Frames beyond the timeline's end are
    // accepted too.
    if (scripts_.size() <= static_cast<std::size_t>(frame))
        scripts_.resize(static_cast<std::size_t>(frame) + 1);
    scripts_[static_cast<std::size_t>(frame)] = std::move(script);
}

void Clip::setTimeline(std::shared_ptr<const Timeline> timeline) {
    // Takes away just the old timeline's children that are still here; those added by code, or
    // moved to another parent, stay where they are.
    for (auto& w : placed_)
        if (auto c = w.lock(); c && c->parent().get() == this) removeChild(*c);
    timeline_ = timeline ? std::move(timeline) : emptyTimeline();
    placed_.assign(timeline_->placements.size(), {});
    currentFrame_ = 1;
    // constructFrame appends to this list, so clips left from the old timeline must go first.
    pendingEntry_.clear();
    constructFrame(1, pendingEntry_);
    entryPending_ = true;
}

void Clip::constructFrame(int frame, std::vector<std::shared_ptr<Clip>>& created) {
    const auto& ps = timeline_->placements;
    // Where a new child goes: just above the topmost child of an earlier placement (`anchor`,
    // none yet: the bottom). Kept up to date as the loop goes instead of searched for each
    // placement, which made a clip of thousands of children take seconds; looked up again
    // only when a listener moved children meanwhile.
    int at = 0;
    const DisplayObject* anchor = nullptr;
    // The index of a child of this clip, looked for first where the order of the placements
    // puts it.
    auto indexOf = [&](const DisplayObject& child) {
        if (at < numChildren() && children_[static_cast<std::size_t>(at)].get() == &child)
            return at;
        return getChildIndex(child);
    };
    auto anchorHolds = [&] {
        if (at < 0 || at > numChildren()) return false;
        return at == 0 ? anchor == nullptr
                       : children_[static_cast<std::size_t>(at - 1)].get() == anchor;
    };
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const Placement& p = ps[i];
        auto live = placed_[i].lock();
        bool here = live && live->parent().get() == this;
        bool on = p.onFrame(frame);
        if (!on) {
            if (here) {
                int index = indexOf(*live);
                removeChildAt(index);
                if (index < at) --at;
            }
            placed_[i].reset();
            continue;
        }
        if (live) {  // stays (or was taken away by code: it comes back with the next range)
            if (here) {
                applyKeys(p, *live, frame);
                if (int index = indexOf(*live); index >= at) {
                    at = index + 1;
                    anchor = live.get();
                }
            }
            continue;
        }
        auto child = p.create ? p.create() : nullptr;
        if (!child) continue;
        if (!p.name.empty()) child->setName(p.name);
        applyKeys(p, *child, frame);
        // Stack below the children of later placements; children added by code stay on top.
        if (!anchorHolds()) {
            at = 0;
            anchor = nullptr;
            for (std::size_t j = 0; j < i; ++j)
                if (auto before = placed_[j].lock(); before && before->parent().get() == this)
                    if (int index = getChildIndex(*before); index >= at) {
                        at = index + 1;
                        anchor = before.get();
                    }
        }
        placed_[i] = child;
        addChildAt(child, at);
        // A listener of the new child's arrival may have moved it: the next one checks.
        anchor = child.get();
        ++at;
        collectEntry(child, created);
    }
}

void Clip::collectEntry(const std::shared_ptr<DisplayObject>& node,
                        std::vector<std::shared_ptr<Clip>>& created) {
    // A clip runs its own subtree's first-frame scripts; a plain container passes the
    // clips inside it on to the clip that created it.
    if (auto clip = std::dynamic_pointer_cast<Clip>(node)) {
        created.push_back(clip);
    } else if (auto c = std::dynamic_pointer_cast<Container>(node)) {
        for (auto& k : c->children()) collectEntry(k, created);
    }
}

void Clip::applyKeys(const Placement& p, DisplayObject& child, int frame) const {
    if (p.keys.empty()) return;
    // Each property is worked out on its own from the keys that set it, which must be in frame
    // order. Between two keys it is linear: x = 10 at frame 1 and 30 at frame 5 gives 15 at frame
    // 2. Outside the keys the nearest value holds. Without any key the property is left alone,
    // including a value set by code.
    auto value = [&](auto member) -> std::optional<double> {
        const KeyFrame* before = nullptr;
        const KeyFrame* after = nullptr;
        for (auto& k : p.keys) {
            if (!(k.*member)) continue;
            if (k.frame <= frame) before = &k;
            if (k.frame >= frame && !after) after = &k;
        }
        if (!before && !after) return std::nullopt;
        if (!before) return *(after->*member);
        if (!after || after->frame == before->frame) return *(before->*member);
        double t = double(frame - before->frame) / double(after->frame - before->frame);
        return *(before->*member) + (*(after->*member) - *(before->*member)) * t;
    };
    if (auto v = value(&KeyFrame::x)) child.setX(*v);
    if (auto v = value(&KeyFrame::y)) child.setY(*v);
    if (auto v = value(&KeyFrame::scaleX)) child.setScaleX(*v);
    if (auto v = value(&KeyFrame::scaleY)) child.setScaleY(*v);
    if (auto v = value(&KeyFrame::rotation)) child.setRotation(*v);
    if (auto v = value(&KeyFrame::alpha)) child.setAlpha(*v);
}

void Clip::runEntryScripts() {
    if (!entryPending_) return;
    // The flag and the list are cleared before any script runs: a script may jump to another
    // frame, and that nested entry fills and runs its own.
    entryPending_ = false;
    auto created = std::move(pendingEntry_);
    pendingEntry_.clear();
    // Holds the clip for the length of the call, in case a script drops the last other reference
    // to it.
    auto keep = weak_from_this().lock();
    int frame = currentFrame_;
    if (static_cast<std::size_t>(frame) < scripts_.size() && scripts_[frame]) {
        auto script = scripts_[frame];  // the script may replace itself
        script();
    }
    // Clips that a script has removed in the meantime are skipped; the list keeps them alive until
    // then.
    for (auto& c : created)
        if (contains(*c)) c->runEntryScripts();
}

void Clip::enterFrame(int frame) {
    // A child still waiting for its first-frame scripts gets them before it moves on.
    if (entryPending_) runEntryScripts();
    currentFrame_ = frame;
    invalidate();
    std::vector<std::shared_ptr<Clip>> created;
    constructFrame(frame, created);
    pendingEntry_ = std::move(created);
    entryPending_ = true;
    runEntryScripts();
}

int Clip::resolve(const std::string& label) const {
    // Frame 0 means not found. The label overloads then do nothing, so the clip also keeps playing
    // or standing as it was.
    int f = timeline_->frameOfLabel(label);
    if (f == 0) DebugLog::warn("frame label '" + label + "' not found in " + name());
    return f;
}

void Clip::play() {
    playing_ = true;
}
void Clip::stop() {
    playing_ = false;
}

void Clip::gotoAndStop(int frame) {
    // Set before the frame is entered, so a play() or stop() in its script has the last word.
    // Going to the current frame runs no script again. The clamp needs totalFrames() to be at
    // least 1.
    playing_ = false;
    frame = std::clamp(frame, 1, totalFrames());
    if (frame != currentFrame_) enterFrame(frame);
}

void Clip::gotoAndPlay(int frame) {
    playing_ = true;
    frame = std::clamp(frame, 1, totalFrames());
    if (frame != currentFrame_) enterFrame(frame);
}

void Clip::gotoAndStop(const std::string& label) {
    if (int f = resolve(label)) gotoAndStop(f);
}
void Clip::gotoAndPlay(const std::string& label) {
    if (int f = resolve(label)) gotoAndPlay(f);
}

void Clip::nextFrame() {
    playing_ = false;
    // On the last frame this just stops the clip; it does not wrap as advance does.
    if (currentFrame_ < totalFrames()) enterFrame(currentFrame_ + 1);
}

void Clip::prevFrame() {
    playing_ = false;
    if (currentFrame_ > 1) enterFrame(currentFrame_ - 1);
}

void Clip::advance() {
    // A clip of one frame is not entered again on each tick, so its script does not repeat.
    if (!playing_ || totalFrames() <= 1) return;
    enterFrame(currentFrame_ < totalFrames() ? currentFrame_ + 1 : 1);
}

void runFirstFrameScripts(DisplayObject& root) {
    if (auto* clip = dynamic_cast<Clip*>(&root)) {
        clip->runEntryScripts();
    } else if (auto* c = dynamic_cast<Container*>(&root)) {
        // A copy, since a script may add or remove children during the loop.
        const auto kids = c->children();
        for (auto& k : kids) runFirstFrameScripts(*k);
    }
}

}  // namespace rt
