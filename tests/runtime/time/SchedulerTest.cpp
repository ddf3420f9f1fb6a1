#include <gtest/gtest.h>

#include <cmath>

#include "Runtime.h"
#include "services/SimulatedServices.h"
#include "time/Timer.h"

namespace {

TEST(Scheduler, TimersRunInDueOrderBetweenTicks) {
    auto s = std::make_shared<rt::Scheduler>();
    std::vector<std::string> log;
    s->startTicks([&] { log.push_back("tick@" + std::to_string(int(s->now()))); },
                  [] { return 10.0; });
    s->callLater(250, [&] { log.push_back("b@" + std::to_string(int(s->now()))); });
    s->callLater(150, [&] { log.push_back("a@" + std::to_string(int(s->now()))); });
    s->advanceBy(300);
    EXPECT_EQ(log,
              (std::vector<std::string>{"tick@100", "a@150", "tick@200", "b@250", "tick@300"}));
    EXPECT_DOUBLE_EQ(s->now(), 300);
    log.clear();
    s->runTicks(2);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@400", "tick@500"}));
}

TEST(Scheduler, CancelledAndOwnerlessCallsDoNotRun) {
    auto s = std::make_shared<rt::Scheduler>();
    int runs = 0;
    auto id = s->callLater(10, [&] { ++runs; });
    auto owner = std::make_shared<int>(1);
    s->callLater(
        10, [&] { ++runs; }, owner);
    s->cancel(id);
    owner.reset();
    s->advanceBy(100);
    EXPECT_EQ(runs, 0);
}

TEST(Timer, RepeatsThenCompletesAndLivesWhileItRuns) {
    auto s = std::make_shared<rt::Scheduler>();
    auto t = rt::Timer::create(s, 100, 3);
    std::vector<std::string> log;
    t->addEventListener(rt::Event::TIMER, [&](rt::Event&) { log.push_back("timer"); });
    t->addEventListener(rt::Event::TIMER_COMPLETE, [&](rt::Event&) { log.push_back("complete"); });
    t->start();
    s->advanceBy(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "timer", "timer", "complete"}));
    EXPECT_FALSE(t->running());

    // Started and let go: it still fires to the end, then is released.
    auto oneShot = rt::Timer::create(s, 100, 2);
    std::weak_ptr<rt::Timer> watch = oneShot;
    int fired = 0;
    oneShot->addEventListener(rt::Event::TIMER, [&](rt::Event&) { ++fired; });
    oneShot->start();
    oneShot.reset();
    s->advanceBy(150);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(watch.expired());
    s->advanceBy(100);
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(watch.expired());

    // Without end it runs until stopped; stopping lets it go.
    auto endless = rt::Timer::create(s, 100);
    watch = endless;
    endless->addEventListener(rt::Event::TIMER, [&](rt::Event&) {
        if (++fired == 5) watch.lock()->stop();
    });
    endless->start();
    endless.reset();
    s->advanceBy(10000);
    EXPECT_EQ(fired, 5);
    EXPECT_TRUE(watch.expired());

    // A timer that was never started is not kept.
    auto idle = rt::Timer::create(s, 100);
    watch = idle;
    idle.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(Timer, ADelayBelowOneMillisecondCountsAsOne) {
    for (double delay : {0.0, -5.0, 0.25, std::nan("")}) {
        SCOPED_TRACE(delay);
        auto s = std::make_shared<rt::Scheduler>();
        auto t = rt::Timer::create(s, delay);
        ASSERT_EQ(t->delay(), 1);  // else the wait below would never return
        int fired = 0;
        t->addEventListener(rt::Event::TIMER, [&](rt::Event&) { ++fired; });
        t->start();
        s->advanceBy(10);
        EXPECT_EQ(fired, 10);
        EXPECT_EQ(s->now(), 10);
        t->setDelay(-1);
        EXPECT_EQ(t->delay(), 1);
        t->stop();
    }
}

TEST(Runtime, TicksAdvancePlayingClipsOnStageAtTheFrameRate) {
    auto rt_ = rt::Runtime::create(rt::SimulatedServices::make);
    rt_->stage().setFrameRate(20);
    int ticks = 0;
    auto node = std::make_shared<rt::Container>();
    node->addEventListener(rt::Event::ENTER_FRAME, [&](rt::Event&) { ++ticks; });
    rt_->stage().addChild(node);
    rt_->startTicks();
    rt_->scheduler().advanceBy(1000);
    EXPECT_EQ(ticks, 20);
    rt_->stage().removeChild(*node);  // off the stage: no more ticks
    rt_->scheduler().advanceBy(1000);
    EXPECT_EQ(ticks, 20);
}

}  // namespace

namespace {

TEST(Scheduler, FrameRateChangeTakesEffectAtOnce) {
    auto s = std::make_shared<rt::Scheduler>();
    double fps = 10;
    std::vector<int> ticks;
    s->startTicks([&] { ticks.push_back(int(s->now())); }, [&] { return fps; });
    s->advanceBy(100);
    fps = 1e-7;  // all but stopped, as in the background
    s->advanceBy(1000);
    EXPECT_EQ(ticks, (std::vector<int>{100}));
    fps = 10;  // back: the overdue tick runs now, then the normal rhythm
    s->advanceBy(200);
    EXPECT_EQ(ticks, (std::vector<int>{100, 1100, 1200, 1300}));
}

}  // namespace

namespace {

// Each tick's time comes from its index, so no rounding builds up however the clock is moved
// there: the ticks in 100 s at F frames a second are exactly 100 * F, the last exactly at
// 100 s.
TEST(Scheduler, TickTimesDoNotDrift) {
    struct Case {
        double fps;
        std::vector<double> steps;  // ms
    };
    const Case cases[] = {
        {24, {1000, 99000}},     {24, std::vector<double>(1000, 100)},
        {30, {333, 667, 99000}}, {60, {12.5, 99987.5}},
        {7, {50000, 50000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fps);
        auto s = std::make_shared<rt::Scheduler>();
        int ticks = 0;
        double last = 0;
        s->startTicks(
            [&] {
                ++ticks;
                last = s->now();
            },
            [&] { return c.fps; });
        double target = 0;
        for (double step : c.steps) {
            target += step;
            s->advanceTo(target);
        }
        EXPECT_EQ(ticks, static_cast<int>(100 * c.fps));
        EXPECT_EQ(last, 100000);
        s->runTicks(1);
        EXPECT_EQ(s->now(), 100000 + 1000 / c.fps);
    }
}

}  // namespace
