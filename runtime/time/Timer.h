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
// TIMER_COMPLETE. The scheduler holds it only weakly: a timer nobody keeps stops.
class Timer : public EventDispatcher {
  public:
    static std::shared_ptr<Timer> create(const std::shared_ptr<Scheduler>& scheduler,
                                         double delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();
    void stop();
    void reset();
    bool running() const { return running_; }
    int currentCount() const { return count_; }
    double delay() const { return delay_; }
    void setDelay(double ms) { delay_ = ms; }
    int repeatCount() const { return repeat_; }

  private:
    Timer(std::weak_ptr<Scheduler> scheduler, double delayMs, int repeatCount)
        : scheduler_(std::move(scheduler)), delay_(delayMs), repeat_(repeatCount) {}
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
