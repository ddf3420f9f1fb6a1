#include "time/Timer.h"

namespace rt {

std::shared_ptr<Timer> Timer::create(const std::shared_ptr<Scheduler>& scheduler, double delayMs,
                                     int repeatCount) {
    return std::shared_ptr<Timer>(new Timer(scheduler, delayMs, repeatCount));
}

Timer::~Timer() = default;

void Timer::start() {
    if (running_) return;
    running_ = true;
    schedule();
}

void Timer::stop() {
    // The pending call may hold the last reference to this timer.
    auto keep = weak_from_this().lock();
    running_ = false;
    if (auto s = scheduler_.lock(); s && pending_) s->cancel(pending_);
    pending_ = 0;
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::schedule() {
    auto s = scheduler_.lock();
    if (!s) return;
    // The call owns the timer, so a running timer lives until it fires, is stopped or the
    // scheduler goes.
    auto self = std::static_pointer_cast<Timer>(shared_from_this());
    pending_ = s->callLater(delay_, [self] { self->fire(); });
}

void Timer::fire() {
    pending_ = 0;
    if (!running_) return;
    ++count_;
    bool done = repeat_ > 0 && count_ >= repeat_;
    if (done)
        running_ = false;
    else
        schedule();
    auto keep = shared_from_this();
    TimerEvent e(Event::TIMER);
    dispatchEvent(e);
    if (done) {
        TimerEvent c(Event::TIMER_COMPLETE);
        dispatchEvent(c);
    }
}

}  // namespace rt
