#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace rt {

using TimerId = std::uint64_t;

// Owns the clock. Display ticks recur at the frame rate; one-shot calls fall due at their
// times. Everything that is due runs in time order (ties in the order they were scheduled),
// so timers run between ticks. Headless, the clock is virtual and moves only when told.
class Scheduler {
  public:
    Scheduler() = default;

    double now() const { return now_; }

    // Runs `fn` at now + delayMs. With an owner, the call lapses when the owner is gone.
    TimerId callLater(double delayMs, std::function<void()> fn,
                      std::weak_ptr<const void> owner = {});
    void cancel(TimerId id);
    bool pending(TimerId id) const;

    // The display tick: `onTick` runs every 1000 / fps milliseconds from the first call.
    void startTicks(std::function<void()> onTick, std::function<double()> fps);
    // Tick N after the last change of the frame rate falls at that change's tick plus
    // N * 1000 / fps, computed from N so that no rounding accumulates; a change of the frame
    // rate takes effect at once, one new interval after the last tick (never earlier than
    // now).
    double nextTickTime() const;
    // When the next tick or call falls due.
    double nextDue() const;

    // Runs the one tick or call that falls due first, if it falls due at or before `time`
    // (the clock moves to it); returns false, leaving the clock, when nothing does.
    bool runNext(double time);
    // Moves the clock to `time`, running whatever falls due up to and including it.
    void advanceTo(double time);
    void advanceBy(double ms) { advanceTo(now_ + ms); }
    // Runs `n` display ticks, with the calls due before each.
    void runTicks(int n);

  private:
    struct Call {
        std::function<void()> fn;
        std::weak_ptr<const void> owner;
        bool guarded = false;
        TimerId id = 0;
    };
    // Keyed by (due time, sequence).
    std::map<std::pair<double, std::uint64_t>, Call> calls_;
    std::uint64_t seq_ = 0;
    double now_ = 0;
    std::function<void()> onTick_;
    std::function<double()> fps_;
    // The tick rhythm: ticks fall at anchor_ + n * 1000 / anchorFps_; anchorIndex_ is the n
    // of the last tick. A tick off that rhythm (a new frame rate, or one that was overdue)
    // starts a new one.
    double anchor_ = 0;
    double anchorFps_ = 0;
    std::uint64_t anchorIndex_ = 0;
    double lastTick_ = 0;
    std::uint64_t tickSeq_ = 0;
    bool ticking_ = false;
    double frameRate() const;
    double rhythmTime(std::uint64_t index) const;
    void runTickAt(double time);
};

}  // namespace rt
