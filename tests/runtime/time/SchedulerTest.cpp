#include <gtest/gtest.h>

#include "Runtime.h"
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

TEST(Timer, RepeatsThenCompletesAndStopsWithItsOwner) {
    auto s = std::make_shared<rt::Scheduler>();
    auto t = rt::Timer::create(s, 100, 3);
    std::vector<std::string> log;
    t->addEventListener(rt::Event::TIMER, [&](rt::Event&) { log.push_back("timer"); });
    t->addEventListener(rt::Event::TIMER_COMPLETE, [&](rt::Event&) { log.push_back("complete"); });
    t->start();
    s->advanceBy(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "timer", "timer", "complete"}));
    EXPECT_FALSE(t->running());

    auto gone = rt::Timer::create(s, 100, 1);
    int fired = 0;
    gone->addEventListener(rt::Event::TIMER, [&](rt::Event&) { ++fired; });
    gone->start();
    gone.reset();
    s->advanceBy(1000);
    EXPECT_EQ(fired, 0);
}

TEST(Runtime, TicksAdvancePlayingClipsOnStageAtTheFrameRate) {
    auto rt_ = rt::Runtime::create();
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
