#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "event/EventDispatcher.h"

namespace rt {

class Stage;

// A report of the Game Center bridge. The fields a report does not carry stay empty or 0.
class GameCenterEvent : public Event {
  public:
    static constexpr std::string_view AUTH_SUCCEEDED = "gcAuthSucceeded";
    static constexpr std::string_view AUTH_FAILED = "gcAuthFailed";
    static constexpr std::string_view ACHIEVEMENTS_VIEW_OPENED = "gcAchievementsViewOpened";
    static constexpr std::string_view ACHIEVEMENTS_VIEW_CLOSED = "gcAchievementsViewClosed";
    static constexpr std::string_view LEADERBOARD_VIEW_OPENED = "gcLeaderboardViewOpened";
    static constexpr std::string_view LEADERBOARD_VIEW_CLOSED = "gcLeaderboardViewClosed";
    static constexpr std::string_view ACHIEVEMENT_REPORTED = "gcAchievementReported";
    static constexpr std::string_view ACHIEVEMENT_REPORT_FAILED = "gcAchievementReportFailed";
    static constexpr std::string_view SCORE_REPORTED = "gcScoreReported";
    static constexpr std::string_view SCORE_REPORT_FAILED = "gcScoreReportFailed";
    static constexpr std::string_view ACHIEVEMENTS_RESET = "gcAchievementsReset";
    static constexpr std::string_view RESET_FAILED = "gcResetFailed";

    explicit GameCenterEvent(std::string_view type) : Event(type) {}
    std::string message;
    int errorId = 0;
    std::string achievementId;
    double score = 0;
    std::string category;
};

// The Game Center bridge: sign-in of the local player, scores, achievements and the Game
// Center screens. Its answers arrive later as GameCenterEvent reports.
class GameCenterService : public EventDispatcher {
  public:
    virtual bool isSupported() const = 0;
    // Binds the bridge to the stage; throws std::runtime_error when it cannot.
    virtual void create(std::weak_ptr<Stage> stage) = 0;
    // Whether this OS version has Game Center.
    virtual bool isGameCenterAvailable() const = 0;
    virtual void authenticateLocalPlayer() = 0;
    virtual bool isUserAuthenticated() const = 0;
    // The sign-in screen the system shows when it next can.
    virtual void showAuthenticationDialog() = 0;
    virtual void reportScoreForCategory(double score, const std::string& category) = 0;
    virtual void reportAchievement(const std::string& id, double percent) = 0;
    virtual void showLeaderboardForCategory(const std::string& category) = 0;
    // Throws std::runtime_error when the screen cannot be shown.
    virtual void showAchievements() = 0;
    virtual void resetAchievements() = 0;
    virtual std::string playerAlias() const = 0;
    virtual std::string playerId() const = 0;
    virtual bool playerIsUnderage() const = 0;
};

}  // namespace rt
