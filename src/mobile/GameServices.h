#pragma once

#include <memory>
#include <string>
#include <vector>

#include "event/EventDispatcher.h"

namespace rt {
class DisplayObject;
class Event;
class GameCenterService;
class GameCircleService;
}  // namespace rt

namespace mobile {

class DeviceProfile;
class HubLogConsole;

// Game Center on iOS (sign-in, one leaderboard, achievements, a badge that opens the Game
// Center screens), GameCircle achievement progress and analytics sample events. What the
// bridges answer goes to the log console.
class GameServices : public std::enable_shared_from_this<GameServices> {
  public:
    GameServices(std::shared_ptr<DeviceProfile> device, std::shared_ptr<HubLogConsole> console);

    // On iOS only: keeps both ids, sets Game Center up and signs the player in; the result
    // arrives later ("Auth succeeded!" or "Auth failed:..."). Elsewhere it does nothing.
    void initGameCenter(const std::string& leaderboardId, const std::string& achievementId);
    // Reports the score to the kept leaderboard (after a deferred sign-in screen when the
    // player is not signed in); the score line is written on every system.
    void reportScore(double score);
    // Reports the achievement as complete, on iOS and signed in only.
    void reportAchievement(const std::string& id);
    // The badge (made on the first call, the same clip after), shown on iOS only; a click on
    // it opens the Game Center screens. The caller places it.
    std::shared_ptr<rt::DisplayObject> getGamecenterBadge();
    void showLeaderboard();
    void showAchievements();
    void resetAchievements();
    // Starts GameCircle; its readiness report goes to the log console.
    void initGameCircle();
    void updateAchievementProgress(const std::string& achievementId, double percent);
    // Starts an analytics session for the application id and logs the sample events.
    void initFlurry(const std::string& id);

  private:
    friend class AneGlobal;

    void authenticateUser();
    // False, with "not logged in!", unless a set-up Game Center has the player signed in.
    bool checkAuthentication();
    // The badge's click.
    void showGameCenter();
    void onAuthSucceeded(rt::Event& e);
    void onAuthFailed(rt::Event& e);
    void onViewOpened(rt::Event& e);
    void onViewClosed(rt::Event& e);
    void onAchievementReported(rt::Event& e);
    void onAchievementFailed(rt::Event& e);
    void onScoreReported(rt::Event& e);
    void onScoreFailed(rt::Event& e);
    void onAchievementReset(rt::Event& e);
    void onResetFailed(rt::Event& e);
    void onGameCircleReadiness(rt::Event& e);
    void log(const std::string& line);

    std::shared_ptr<DeviceProfile> device_;
    std::shared_ptr<HubLogConsole> console_;
    // The leaderboard (category) and the achievement given to initGameCenter; empty is none.
    // The achievement is only kept.
    std::string leaderboardId_;
    std::string achievementId_;
    // The bridges once set up and the listeners kept on them, dropped before a new set-up so
    // that a second initGameCenter does not answer twice.
    std::shared_ptr<rt::GameCenterService> gameCenter_;
    std::weak_ptr<rt::GameCenterService> listenedCenter_;
    std::vector<rt::ListenerId> centerListeners_;
    std::weak_ptr<rt::GameCircleService> listenedCircle_;
    std::vector<rt::ListenerId> circleListeners_;
    std::shared_ptr<rt::DisplayObject> badge_;
};

}  // namespace mobile
