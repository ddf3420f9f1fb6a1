#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "services/NotificationService.h"

namespace rt {

class Container;
class Scheduler;
class Stage;
class Trace;

// The notification service of the simulated devices: every call writes a `notify.` trace
// line. A scheduled notification fires (a `notify.fire` line and a displayed report) on the
// scheduler's clock after its delay, and again every day when it repeats daily. A fired
// notification shows as a banner at the top of the stage ("@stage.notification": its title
// and body) for BANNER_MS, or until a tap on it dismisses it (`notify.dismiss ID`); a newer
// one takes its place.
class SimulatedNotificationService : public NotificationService {
  public:
    static constexpr double BANNER_MS = 4000;

    SimulatedNotificationService(Trace& trace, std::weak_ptr<Scheduler> scheduler,
                                 std::weak_ptr<Stage> stage)
        : trace_(trace), scheduler_(std::move(scheduler)), stage_(std::move(stage)) {}
    ~SimulatedNotificationService() override;

    void start() override;
    void cancelAll() override;
    void setBadgeNumber(int n) override;
    void schedule(const LocalNotification& n) override;
    void cancel(int id) override;
    std::string flagIcon() const override { return "flag"; }

    // The pending notifications, in the order they were scheduled.
    std::vector<LocalNotification> pending() const;
    int badgeNumber() const { return badge_; }
    // The user selects a notification (it need not be pending).
    void select(int id, const std::string& data);
    // Makes the next `start` throw with this message.
    void failNextStart(std::string message) { startFailure_ = std::move(message); }

  private:
    struct Pending {
        LocalNotification n;
        std::uint64_t timer;
    };
    void arm(Pending& p, double delayMs);
    void drop(std::size_t i);
    void showBanner(const LocalNotification& n);
    void hideBanner();

    Trace& trace_;
    std::weak_ptr<Scheduler> scheduler_;
    std::weak_ptr<Stage> stage_;
    std::vector<Pending> pending_;
    std::shared_ptr<Container> banner_;
    std::uint64_t bannerTimer_ = 0;
    int badge_ = 0;
    std::optional<std::string> startFailure_;
    // Timers hold this token weakly, so that they lapse with the service.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace rt
