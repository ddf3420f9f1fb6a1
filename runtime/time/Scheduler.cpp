#include "time/Scheduler.h"

#include <algorithm>
#include <limits>

namespace rt {

TimerId Scheduler::callLater(double delayMs, std::function<void()> fn,
                             std::weak_ptr<const void> owner) {
    TimerId id = ++seq_;
    Call c{std::move(fn), owner, !owner.expired(), id};
    calls_.emplace(std::make_pair(now_ + std::max(0.0, delayMs), id), std::move(c));
    return id;
}

void Scheduler::cancel(TimerId id) {
    for (auto it = calls_.begin(); it != calls_.end(); ++it)
        if (it->second.id == id) {
            calls_.erase(it);
            return;
        }
}

bool Scheduler::pending(TimerId id) const {
    return std::any_of(calls_.begin(), calls_.end(), [id](auto& kv) { return kv.second.id == id; });
}

void Scheduler::startTicks(std::function<void()> onTick, std::function<double()> fps) {
    onTick_ = std::move(onTick);
    fps_ = std::move(fps);
    ticking_ = true;
    lastTick_ = now_;
    tickSeq_ = ++seq_;
}

double Scheduler::nextTickTime() const {
    double f = fps_ ? fps_() : 24;
    return std::max(now_, lastTick_ + 1000.0 / (f > 0 ? f : 24));
}

double Scheduler::nextDue() const {
    double due = ticking_ ? nextTickTime() : std::numeric_limits<double>::infinity();
    if (!calls_.empty()) due = std::min(due, calls_.begin()->first.first);
    return due;
}

void Scheduler::runTickAt(double time) {
    now_ = time;
    lastTick_ = time;
    tickSeq_ = ++seq_;
    if (onTick_) onTick_();
}

void Scheduler::advanceTo(double time) {
    while (true) {
        bool haveCall = !calls_.empty() && calls_.begin()->first.first <= time;
        double nextTick = ticking_ ? nextTickTime() : 0;
        bool haveTick = ticking_ && nextTick <= time;
        if (!haveCall && !haveTick) break;
        bool callFirst =
            haveCall && (!haveTick || calls_.begin()->first < std::make_pair(nextTick, tickSeq_));
        if (callFirst) {
            auto node = calls_.extract(calls_.begin());
            now_ = node.key().first;
            Call& c = node.mapped();
            if (c.guarded) {
                auto hold = c.owner.lock();
                if (!hold) continue;
                c.fn();
            } else {
                c.fn();
            }
        } else {
            runTickAt(nextTick);
        }
    }
    now_ = std::max(now_, time);
}

void Scheduler::runTicks(int n) {
    for (int i = 0; i < n; ++i) {
        if (!ticking_) return;
        advanceTo(nextTickTime());
    }
}

}  // namespace rt
