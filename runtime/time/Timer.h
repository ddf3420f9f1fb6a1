#pragma once

#include <memory>

#include "event/EventDispatcher.h"
#include "time/Scheduler.h"

namespace rt {

class TimerEvent : public Event {
  public:
    using Event::Event;
};

// A timer that reports TIMER every `delay` ms, `repeatCount` times (0 = without end), then
// TIMER_COMPLETE. A delay below 1 ms (or not a number) counts as 1 ms, so that a repeating
// timer cannot hold the clock at one moment. While it runs, the scheduler keeps it alive: a
// started timer fires whether or not anyone else keeps it, until it completes or is stopped.
class Timer : public EventDispatcher {
  public:
    static constexpr double MIN_DELAY_MS = 1;

    static std::shared_ptr<Timer> create(const std::shared_ptr<Scheduler>& scheduler,
                                         double delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();
    void stop();
    void reset();
    bool running() const { return running_; }
    int currentCount() const { return count_; }
    double delay() const { return delay_; }
    // Takes effect from the next report on.
    void setDelay(double ms) { delay_ = clamped(ms); }
    int repeatCount() const { return repeat_; }

  private:
    Timer(std::weak_ptr<Scheduler> scheduler, double delayMs, int repeatCount)
        : scheduler_(std::move(scheduler)), delay_(clamped(delayMs)), repeat_(repeatCount) {}
    static double clamped(double ms) { return ms >= MIN_DELAY_MS ? ms : MIN_DELAY_MS; }
    void schedule();
    void fire();

    std::weak_ptr<Scheduler> scheduler_;
    double delay_;
    int repeat_;
    int count_ = 0;
    bool running_ = false;
    TimerId pending_ = 0;
};

}  // namespace rt
