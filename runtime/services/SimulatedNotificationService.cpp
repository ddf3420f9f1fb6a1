/*
 * Keeps a list of pending notifications, each with a scheduler timer that plays its delivery.
 * Scheduling adds an entry and arms it; when the timer fires, the entry is looked up by id, shown
 * as a banner, armed again or removed, and then reported to listeners. Entries leave the list
 * through `drop`, which also cancels their timer. The banner runs on a separate timer, so
 * cancelling a notification that has already fired leaves its banner up.
 */
#include "services/SimulatedNotificationService.h"

#include <stdexcept>
#include <utility>

#include "display/Container.h"
#include "display/Stage.h"
#include "log/Trace.h"
#include "services/ServiceForm.h"
#include "time/Scheduler.h"

namespace rt {

SimulatedNotificationService::~SimulatedNotificationService() {
    if (auto s = scheduler_.lock()) {
        for (const auto& p : pending_) s->cancel(p.timer);
        s->cancel(bannerTimer_);
    }
}

void SimulatedNotificationService::start() {
    trace_.write("notify", "start");
    if (startFailure_) {
        // The exchange empties the stored message before the throw, so one request fails one start
        // and the next goes through.
        const std::string message = *std::exchange(startFailure_, std::nullopt);
        throw std::runtime_error(message);
    }
}

void SimulatedNotificationService::cancelAll() {
    trace_.write("notify", "cancelAll");
    while (!pending_.empty()) drop(pending_.size() - 1);
}

void SimulatedNotificationService::setBadgeNumber(int n) {
    trace_.write("notify", "badge", {n});
    badge_ = n;
}

void SimulatedNotificationService::schedule(const LocalNotification& n) {
    trace_.write(
        "notify", "schedule",
        {n.id, n.title, n.body, n.delaySeconds, TraceArg::word(n.icon),
         TraceArg::word(n.repeat == LocalNotification::Repeat::Daily ? "daily" : "never")});
    // A new notification under a pending one's id replaces it.
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (pending_[i].n.id == n.id) {
            // Dropping first cancels the old timer and keeps ids unique in the list, which the
            // lookups by id rely on. The replacement joins at the end, so it also loses its old
            // place in the order.
            drop(i);
            break;
        }
    pending_.push_back({n, 0});
    // The scheduler counts in milliseconds: a delay of 5 seconds is armed as 5000.
    arm(pending_.back(), n.delaySeconds * 1000);
}

void SimulatedNotificationService::cancel(int id) {
    trace_.write("notify", "cancel", {id});
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (pending_[i].n.id == id) {
            drop(i);
            return;
        }
}

std::vector<LocalNotification> SimulatedNotificationService::pending() const {
    std::vector<LocalNotification> out;
    for (const auto& p : pending_) out.push_back(p.n);
    return out;
}

void SimulatedNotificationService::select(int id, const std::string& data) {
    NotificationEvent e(NotificationEvent::SELECTED, id, data);
    dispatchEvent(e);
}

void SimulatedNotificationService::arm(Pending& p, double delayMs) {
    auto s = scheduler_.lock();
    if (!s) return;
    const int id = p.n.id;
    // The callback captures the id, not the entry: the vector may move or erase its entries before
    // the timer fires.
    p.timer = s->callLater(
        delayMs,
        [this, id] {
            for (auto& q : pending_) {
                if (q.n.id != id) continue;
                trace_.write("notify", "fire", {id, q.n.title});
                showBanner(q.n);
                // Copied out because `drop` destroys the entry, while the report below still needs
                // its data.
                const std::string data = q.n.data;
                if (q.n.repeat == LocalNotification::Repeat::Daily)
                    arm(q, 24.0 * 3600 * 1000);
                else
                    drop(static_cast<std::size_t>(&q - pending_.data()));
                // Reported last: a listener may schedule or cancel here and so change the list,
                // hence `q` is not touched again and the loop ends at once.
                NotificationEvent e(NotificationEvent::DISPLAYED, id, data);
                dispatchEvent(e);
                return;
            }
        },
        alive_);
}

void SimulatedNotificationService::showBanner(const LocalNotification& n) {
    hideBanner();
    auto stage = stage_.lock();
    if (!stage) return;
    const int id = n.id;
    // The tap handler belongs to the form, so it checks this token before it touches the service.
    std::weak_ptr<int> alive = alive_;
    ServiceForm form;
    form.name = "notification";
    form.title = n.title;
    form.message = n.body;
    form.place = ServiceForm::Place::Top;
    form.width = stage->stageWidth() - 20;
    form.messageLines = 1;
    form.messageAlign = TextFormat::Align::Left;
    form.onTap = [this, alive, id] {
        if (alive.expired()) return;
        trace_.write("notify", "dismiss", {id});
        hideBanner();
    };
    banner_ = showServiceForm(stage_, form);
    if (auto s = scheduler_.lock())
        bannerTimer_ = s->callLater(
            BANNER_MS, [this] { hideBanner(); }, alive_);
}

void SimulatedNotificationService::hideBanner() {
    if (auto s = scheduler_.lock()) s->cancel(bannerTimer_);
    bannerTimer_ = 0;
    closeServiceForm(banner_);
}

void SimulatedNotificationService::drop(std::size_t i) {
    if (auto s = scheduler_.lock()) s->cancel(pending_[i].timer);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace rt
