/*
 * Schedules local notifications on a simulated clock and checks when each is displayed, which ones
 * stay pending and how long the banner is on the stage. The clock moves only when a test advances
 * it, so days pass in one call and the expected times are exact. A display reaches the tests as an
 * event, which a listener records in shown with the time of the clock; pending notifications are
 * asked of the service itself.
 */
#include "services/SimulatedNotificationService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/Stage.h"
#include "log/Trace.h"
#include "time/Scheduler.h"

namespace {

using rt::LocalNotification;

// In milliseconds, as the scheduler counts, while a notification's delay is given in seconds.
constexpr double kDayMs = 24.0 * 3600 * 1000;

// A service on a clock of its own, and when it displayed what.
struct Notifications {
    rt::Trace trace;
    std::shared_ptr<rt::Scheduler> scheduler = std::make_shared<rt::Scheduler>();
    std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>();
    // Handed the trace, scheduler and stage, so it must stay declared after them.
    std::shared_ptr<rt::SimulatedNotificationService> service =
        std::make_shared<rt::SimulatedNotificationService>(trace, scheduler, stage);
    // When each notification was displayed, as "ID@MS".
    std::vector<std::string> shown;

    Notifications() {
        // The listener keeps the address of this object, so a Notifications must not be copied or
        // moved while its service can still send events.
        service->addEventListener(rt::NotificationEvent::DISPLAYED, [this](rt::Event& e) {
            shown.push_back(std::to_string(static_cast<rt::NotificationEvent&>(e).id) + "@" +
                            std::to_string(static_cast<long>(scheduler->now())));
        });
    }
    static LocalNotification notification(int id, double delaySeconds, bool daily = false) {
        LocalNotification n;
        n.id = id;
        n.title = "Title " + std::to_string(id);
        n.body = "Body";
        n.delaySeconds = delaySeconds;
        n.repeat = daily ? LocalNotification::Repeat::Daily : LocalNotification::Repeat::Never;
        return n;
    }
    std::vector<int> pendingIds() const {
        std::vector<int> ids;
        for (const auto& n : service->pending()) ids.push_back(n.id);
        return ids;
    }
};

// Gives the single tests one ready set of members; the test with a table of cases builds its own
// set for each case.
struct NotificationFixture : ::testing::Test, Notifications {};

// The schedule over two days and a bit: when each notification shows, and what stays pending.
TEST_F(NotificationFixture, NotificationsShowOnTheClockAfterTheirDelayAndDailyOnesEveryDay) {
    struct Case {
        const char* what;
        std::function<void(Notifications&)> act;
        std::vector<std::string> shown;
        std::vector<int> pending;
    };
    const std::vector<Case> cases = {
        {"once, after ten seconds",
         [](Notifications& f) { f.service->schedule(notification(1, 10)); },
         {"1@10000"},
         {}},
        {"daily",
         [](Notifications& f) { f.service->schedule(notification(2, 60, true)); },
         {"2@60000", "2@86460000", "2@172860000"},
         {2}},
        {"scheduled again under its id: the new one replaces it",
         [](Notifications& f) {
             // Both are scheduled at time 0, so a first timer left running would show as an extra
             // "3@10000".
             f.service->schedule(notification(3, 10));
             f.service->schedule(notification(3, 20));
         },
         {"3@20000"},
         {}},
        {"cancelled before it is due",
         [](Notifications& f) {
             // Number 4 is daily, so a cancel that skipped only its first showing would bring it
             // back a day later. Number 5 shows that cancelling one leaves the others alone.
             f.service->schedule(notification(4, 10, true));
             f.service->schedule(notification(5, 10));
             f.service->cancel(4);
         },
         {"5@10000"},
         {}},
        {"all cancelled",
         [](Notifications& f) {
             // One daily and one single notification, so that neither kind can outlive cancelAll.
             f.service->schedule(notification(6, 10, true));
             f.service->schedule(notification(7, 20));
             f.service->cancelAll();
         },
         {},
         {}},
        {"at once", [](Notifications& f) { f.service->schedule(notification(8, 0)); }, {"8@0"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh clock and service for each case, so times count from 0 and nothing scheduled by
        // one case shows in the next.
        Notifications f;
        c.act(f);
        // Two days and an hour, 176400000 ms. The daily case fires at 60000, then 86400000 later
        // at 86460000, then at 172860000; its next time, 259260000, lies beyond the end, so it is
        // still pending.
        f.scheduler->advanceTo(2 * kDayMs + 3600 * 1000);
        EXPECT_EQ(f.shown, c.shown);
        EXPECT_EQ(f.pendingIds(), c.pending);
    }
}

TEST_F(NotificationFixture, NothingShowsBeforeItsTime) {
    service->schedule(notification(1, 10));
    // One millisecond short of the ten seconds asked for.
    scheduler->advanceTo(9999);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(pendingIds(), std::vector<int>{1});
    scheduler->advanceTo(10000);
    EXPECT_EQ(shown, std::vector<std::string>{"1@10000"});
}

// The banner of a fired notification stays for its time; a newer one takes its place.
TEST_F(NotificationFixture, TheBannerShowsTheLatestNotificationForItsTime) {
    auto banners = [this] {
        int n = 0;
        // The comparison counts as 1 or 0, so this adds up the stage's direct children with that
        // name.
        for (const auto& child : stage->children()) n += child->name() == "notification";
        return n;
    };
    service->schedule(notification(1, 1));
    service->schedule(notification(2, 2));
    scheduler->advanceTo(1000);
    EXPECT_EQ(banners(), 1);
    scheduler->advanceTo(2000);
    EXPECT_EQ(banners(), 1);
    // The time runs from the second notification at 2000. A timer left over from the first would
    // have removed the banner at 1000 + BANNER_MS, before this check.
    scheduler->advanceTo(2000 + rt::SimulatedNotificationService::BANNER_MS - 1);
    EXPECT_EQ(banners(), 1);
    scheduler->advanceTo(2000 + rt::SimulatedNotificationService::BANNER_MS);
    EXPECT_EQ(banners(), 0);
}

// A service that goes takes its timers along: nothing fires into it afterwards.
TEST_F(NotificationFixture, TheTimersOfAServiceThatIsGoneDoNothing) {
    std::vector<std::string> lines;
    // The trace is watched as well, since a timer still running could write there without
    // displaying anything.
    trace.setObserver([&](const std::string& l) { lines.push_back(l); });
    service->schedule(notification(1, 10, true));
    // The test holds no other pointer to the service, so a scheduled timer that kept it alive
    // would go on displaying and fail the checks below.
    service.reset();
    // Lines from the scheduling or from the service's end do not count, only what the clock sets
    // off afterwards.
    lines.clear();
    // Long enough for the daily notification to have been due at 10000 and again at 86410000.
    scheduler->advanceTo(2 * kDayMs);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(stage->numChildren(), 0);
}

}  // namespace
