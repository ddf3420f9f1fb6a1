/*
 * Abstract interface for prompting the user to rate the app, together with the event type that
 * carries its reports. The service is itself an event dispatcher, so listeners register on the
 * same object that takes the calls. An event adds no data beyond its type, which means a listener
 * tells the outcomes apart by comparing that text with the constants.
 */
#pragma once

#include <string>
#include <string_view>

#include "event/EventDispatcher.h"

namespace rt {

// A report of the rating prompt; listeners read its type text.
class RatingEvent : public Event {
  public:
    static constexpr std::string_view DIALOG_DISPLAYED = "ratingDialogDisplayed";
    static constexpr std::string_view DIALOG_CANCELLED = "ratingDialogCancelled";
    static constexpr std::string_view RATE_SELECTED = "ratingRateSelected";
    static constexpr std::string_view LATER_SELECTED = "ratingLaterSelected";
    static constexpr std::string_view DECLINE_SELECTED = "ratingDeclineSelected";
    // Explicit, so that a bare string is not silently converted into an event.
    explicit RatingEvent(std::string_view type) : Event(type) {}
};

// The rate-the-app prompt service. Each operation may throw std::runtime_error.
class RatingService : public EventDispatcher {
  public:
    virtual void start() = 0;
    virtual bool isSupported() const = 0;
    virtual std::string version() const = 0;
    virtual std::string state() const = 0;
    virtual void setLaunchesUntilPrompt(int n) = 0;
    virtual void setSignificantEventsUntilPrompt(int n) = 0;
    virtual void setAndroidAppId(const std::string& id) = 0;
    virtual void setIosAppId(const std::string& id) = 0;
    virtual void appLaunched() = 0;
    virtual void rate() = 0;
};

}  // namespace rt
