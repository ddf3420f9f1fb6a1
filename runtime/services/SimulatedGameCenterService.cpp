#include "services/SimulatedGameCenterService.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "display/Stage.h"
#include "system/Device.h"
#include "system/Trace.h"
#include "time/Scheduler.h"

namespace rt {

bool SimulatedGameCenterService::isSupported() const {
    std::string os = device_.os();
    std::transform(os.begin(), os.end(), os.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool ios = os.find("ip") != std::string::npos;
    trace_.write("gamecenter", "isSupported", {ios});
    return ios;
}

void SimulatedGameCenterService::create(std::weak_ptr<Stage> stage) {
    trace_.write("gamecenter", "create");
    if (stage.expired()) throw std::runtime_error("Game Center needs a stage");
    created_ = true;
}

bool SimulatedGameCenterService::isGameCenterAvailable() const {
    trace_.write("gamecenter", "isGameCenterAvailable", {created_});
    return created_;
}

void SimulatedGameCenterService::authenticateLocalPlayer() {
    trace_.write("gamecenter", "authenticateLocalPlayer");
    if (!created_) return;
    auto report = std::make_shared<GameCenterEvent>(signInFails_ ? GameCenterEvent::AUTH_FAILED
                                                                 : GameCenterEvent::AUTH_SUCCEEDED);
    if (signInFails_) report->message = "The player could not be signed in.";
    auto scheduler = scheduler_.lock();
    if (!scheduler) return;
    std::weak_ptr<EventDispatcher> self = weak_from_this();
    scheduler->callLater(
        SIGN_IN_MS,
        [this, self, report] {
            if (self.expired()) return;
            authenticated_ = report->type() == GameCenterEvent::AUTH_SUCCEEDED;
            dispatchEvent(*report);
        },
        self);
}

bool SimulatedGameCenterService::isUserAuthenticated() const {
    trace_.write("gamecenter", "isUserAuthenticated", {authenticated_});
    return authenticated_;
}

void SimulatedGameCenterService::showAuthenticationDialog() {
    trace_.write("gamecenter", "showAuthenticationDialog");
}

std::shared_ptr<GameCenterEvent> SimulatedGameCenterService::refusal(std::string_view type) const {
    auto report = std::make_shared<GameCenterEvent>(type);
    report->message = "The local player is not signed in.";
    report->errorId = NOT_SIGNED_IN;
    return report;
}

void SimulatedGameCenterService::reportScoreForCategory(double score, const std::string& category) {
    trace_.write("gamecenter", "reportScoreForCategory", {score, category});
    auto report = authenticated_
                      ? std::make_shared<GameCenterEvent>(GameCenterEvent::SCORE_REPORTED)
                      : refusal(GameCenterEvent::SCORE_REPORT_FAILED);
    report->score = score;
    report->category = category;
    later(ANSWER_MS, report);
}

void SimulatedGameCenterService::reportAchievement(const std::string& id, double percent) {
    trace_.write("gamecenter", "reportAchievement", {id, percent});
    auto report = authenticated_
                      ? std::make_shared<GameCenterEvent>(GameCenterEvent::ACHIEVEMENT_REPORTED)
                      : refusal(GameCenterEvent::ACHIEVEMENT_REPORT_FAILED);
    report->achievementId = id;
    later(ANSWER_MS, report);
}

void SimulatedGameCenterService::showLeaderboardForCategory(const std::string& category) {
    trace_.write("gamecenter", "showLeaderboardForCategory", {category});
    showScreen(GameCenterEvent::LEADERBOARD_VIEW_OPENED, GameCenterEvent::LEADERBOARD_VIEW_CLOSED);
}

void SimulatedGameCenterService::showAchievements() {
    trace_.write("gamecenter", "showAchievements");
    if (!authenticated_) throw std::runtime_error("The local player is not signed in.");
    showScreen(GameCenterEvent::ACHIEVEMENTS_VIEW_OPENED,
               GameCenterEvent::ACHIEVEMENTS_VIEW_CLOSED);
}

void SimulatedGameCenterService::resetAchievements() {
    trace_.write("gamecenter", "resetAchievements");
    later(ANSWER_MS, authenticated_
                         ? std::make_shared<GameCenterEvent>(GameCenterEvent::ACHIEVEMENTS_RESET)
                         : refusal(GameCenterEvent::RESET_FAILED));
}

std::string SimulatedGameCenterService::playerAlias() const {
    trace_.write("gamecenter", "playerAlias");
    return authenticated_ ? alias_ : std::string();
}

std::string SimulatedGameCenterService::playerId() const {
    trace_.write("gamecenter", "playerId");
    return authenticated_ ? id_ : std::string();
}

bool SimulatedGameCenterService::playerIsUnderage() const {
    trace_.write("gamecenter", "playerIsUnderage");
    return false;
}

void SimulatedGameCenterService::showScreen(std::string_view opened, std::string_view closed) {
    later(0, std::make_shared<GameCenterEvent>(opened));
    later(SCREEN_MS, std::make_shared<GameCenterEvent>(closed));
}

void SimulatedGameCenterService::later(double ms, std::shared_ptr<GameCenterEvent> report) {
    auto scheduler = scheduler_.lock();
    if (!scheduler) return;
    std::weak_ptr<EventDispatcher> self = weak_from_this();
    scheduler->callLater(
        ms,
        [self, report] {
            if (auto s = self.lock()) s->dispatchEvent(*report);
        },
        self);
}

}  // namespace rt
