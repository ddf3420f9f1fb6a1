#pragma once

#include <string>
#include <string_view>

#include "event/EventDispatcher.h"

namespace rt {

// A local notification as the app schedules it.
struct LocalNotification {
    enum class Repeat { Never, Daily };
    int id = 0;
    std::string title;
    std::string body;
    double delaySeconds = 0;
    std::string icon;
    Repeat repeat = Repeat::Never;
    std::string data;
};

// A notification shown to the user, or selected by the user, with its id and data.
class NotificationEvent : public Event {
  public:
    static constexpr std::string_view DISPLAYED = "notificationDisplayed";
    static constexpr std::string_view SELECTED = "notificationSelected";
    NotificationEvent(std::string_view type, int id, std::string data)
        : Event(type), id(id), data(std::move(data)) {}
    int id;
    std::string data;
};

// The local notification service. Each operation may throw std::runtime_error.
class NotificationService : public EventDispatcher {
  public:
    virtual void start() = 0;
    virtual void cancelAll() = 0;
    virtual void setBadgeNumber(int n) = 0;
    virtual void schedule(const LocalNotification& n) = 0;
    virtual void cancel(int id) = 0;
    // The icon a notification shows the app's flag with.
    virtual std::string flagIcon() const = 0;
};

}  // namespace rt
