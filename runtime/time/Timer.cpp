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
    std::weak_ptr<Timer> self = std::static_pointer_cast<Timer>(shared_from_this());
    pending_ = s->callLater(
        delay_,
        [self] {
            if (auto t = self.lock()) t->fire();
        },
        self);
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
