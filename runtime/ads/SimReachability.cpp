/*
 * Reports the platform network's state through STATUS events: start() schedules a first check and
 * listens for network changes, and both paths end in report().
 */
#include "ads/SimReachability.h"

#include "Runtime.h"

namespace rt {

std::shared_ptr<ReachabilityMonitor> ReachabilityMonitor::create(
    const std::shared_ptr<Runtime>& runtime, std::string address) {
    return std::make_shared<SimReachability>(runtime, std::move(address));
}

void SimReachability::start() {
    auto rt = runtime_.lock();
    // A second start() does nothing, so the listener is added only once.
    if (!rt || started_) return;
    started_ = true;
    rt->trace().write("reach", "start", {address_});
    auto weak = std::weak_ptr<SimReachability>(
        std::static_pointer_cast<SimReachability>(shared_from_this()));
    auto& scheduler = rt->scheduler();
    // With now at 1000 and the next tick at 1016 the delay is 16; a tick time already past gives
    // 0, not a negative delay.
    scheduler.callLater(
        std::max(0.0, scheduler.nextTickTime() - scheduler.now()),
        [weak] {
            auto self = weak.lock();
            auto rt = self ? self->runtime_.lock() : nullptr;
            if (rt) self->report(rt->network().reachable());
        },
        weak);
    rt->network().addEventListener(
        Event::NETWORK_CHANGE,
        [weak](Event&) {
            auto self = weak.lock();
            auto rt = self ? self->runtime_.lock() : nullptr;
            if (rt && rt->network().reachable() != self->available_)
                self->report(rt->network().reachable());
        },
        weak);
}

void SimReachability::report(bool available) {
    // Set before the dispatch, so a listener calling available() reads the new state.
    available_ = available;
    if (auto rt = runtime_.lock()) rt->trace().write("reach", "status", {available});
    Event e(STATUS);
    dispatchEvent(e);
}

}  // namespace rt
