#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "event/EventDispatcher.h"

namespace rt {

// The GameCircle service's readiness report; a not-ready report carries the error message.
class GameCircleEvent : public Event {
  public:
    static constexpr std::string_view SERVICE_READY = "gameCircleServiceReady";
    static constexpr std::string_view SERVICE_NOT_READY = "gameCircleServiceNotReady";
    GameCircleEvent(std::string_view type, std::string errorMessage = {})
        : Event(type), errorMessage(std::move(errorMessage)) {}
    std::string errorMessage;
};

// The answer to an achievement's progress update.
struct GameCircleAchievementAnswer {
    static constexpr std::string_view SUBMITTED = "achievementSubmitted";
    static constexpr std::string_view SUBMIT_FAILED = "achievementSubmitFailed";
    std::string type;
    std::string errorMessage;
    std::string achievementId;
    bool newlyEarned = false;
    double percentComplete = 0;
    // "[GameCircleAchievement type=... errorMessage="..." achievementId="..." newlyEarned=...
    // percentComplete=...]"
    std::string text() const;
};

// Amazon's GameCircle bridge: a service start answered by a readiness report, and achievement
// progress answered to the caller.
class GameCircleService : public EventDispatcher {
  public:
    enum class PopupLocation { TopCenter, BottomCenter };
    // Starts the service; SERVICE_READY or SERVICE_NOT_READY follows.
    virtual void create() = 0;
    virtual std::string version() const = 0;
    virtual void setPopupLocation(PopupLocation where) = 0;
    virtual void updateAchievementProgress(
        const std::string& achievementId, double percent,
        std::function<void(const GameCircleAchievementAnswer&)> answer) = 0;
};

}  // namespace rt
