/*
 * Runs delayed calls and periodic ticks in time order on a millisecond clock that the caller
 * advances. advanceTo drains the due work through runNext, which picks the earliest call or the
 * next tick, sets the clock to its time and then runs it. Calls and ticks draw on one sequence
 * counter, which settles ties.
 */
#include "time/Scheduler.h"

#include <algorithm>
#include <limits>

namespace rt {

TimerId Scheduler::callLater(double delayMs, std::function<void()> fn,
                             std::weak_ptr<const void> owner) {
    TimerId id = ++seq_;
    // An owner alive now makes the call guarded, so it is dropped if the owner dies first; an
    // empty owner leaves it unconditional.
    Call c{std::move(fn), owner, !owner.expired(), id};
    calls_.emplace(std::make_pair(now_ + std::max(0.0, delayMs), id), std::move(c));
    return id;
}

void Scheduler::cancel(TimerId id) {
    for (auto it = calls_.begin(); it != calls_.end(); ++it)
        if (it->second.id == id) {
            // The call may hold the last reference to its caller: let it go after the erase.
            [[maybe_unused]] auto node = calls_.extract(it);
            return;
        }
}

bool Scheduler::pending(TimerId id) const {
    return std::any_of(calls_.begin(), calls_.end(), [id](auto& kv) { return kv.second.id == id; });
}

double Scheduler::frameRate() const {
    double f = fps_ ? fps_() : 24;
    return f > 0 ? f : 24;
}

double Scheduler::rhythmTime(std::uint64_t index) const {
    // Multiplying from the anchor keeps rounding errors from adding up: at 24 fps, index 3 is 125
    // ms after it.
    return anchor_ + static_cast<double>(index) * 1000.0 / anchorFps_;
}

void Scheduler::startTicks(std::function<void()> onTick, std::function<double()> fps) {
    onTick_ = std::move(onTick);
    fps_ = std::move(fps);
    ticking_ = true;
    lastTick_ = now_;
    anchor_ = now_;
    anchorFps_ = frameRate();
    anchorIndex_ = 0;
    tickSeq_ = ++seq_;
}

double Scheduler::nextTickTime() const {
    double f = frameRate();
    // After a rate change the next tick counts from the last one; the clamp below keeps a raised
    // rate from placing it in the past.
    double t = f == anchorFps_ ? rhythmTime(anchorIndex_ + 1) : lastTick_ + 1000.0 / f;
    return std::max(now_, t);
}

double Scheduler::nextDue() const {
    double due = ticking_ ? nextTickTime() : std::numeric_limits<double>::infinity();
    if (!calls_.empty()) due = std::min(due, calls_.begin()->first.first);
    return due;
}

void Scheduler::runTickAt(double time) {
    double f = frameRate();
    if (f == anchorFps_ && time == rhythmTime(anchorIndex_ + 1)) {
        ++anchorIndex_;
    } else {
        anchor_ = time;
        anchorFps_ = f;
        anchorIndex_ = 0;
    }
    now_ = time;
    lastTick_ = time;
    // Taken before onTick_, so calls made inside the tick get higher ids and lose a tie with the
    // next tick.
    tickSeq_ = ++seq_;
    if (onTick_) onTick_();
}

bool Scheduler::runNext(double time) {
    bool haveCall = !calls_.empty() && calls_.begin()->first.first <= time;
    double nextTick = ticking_ ? nextTickTime() : 0;
    bool haveTick = ticking_ && nextTick <= time;
    if (!haveCall && !haveTick) return false;
    bool callFirst =
        haveCall && (!haveTick || calls_.begin()->first < std::make_pair(nextTick, tickSeq_));
    if (!callFirst) {
        runTickAt(nextTick);
        return true;
    }
    // Taken out before it runs, so the callback can add or cancel calls without disturbing this
    // entry.
    auto node = calls_.extract(calls_.begin());
    now_ = node.key().first;
    Call& c = node.mapped();
    if (c.guarded) {
        auto hold = c.owner.lock();
        if (hold) c.fn();
    } else {
        c.fn();
    }
    return true;
}

void Scheduler::advanceTo(double time) {
    while (runNext(time)) {
    }
    now_ = std::max(now_, time);
}

void Scheduler::runTicks(int n) {
    for (int i = 0; i < n; ++i) {
        if (!ticking_) return;
        // Other calls due by that time run as well, and one of them may stop or shift the ticks.
        advanceTo(nextTickTime());
    }
}

}  // namespace rt
