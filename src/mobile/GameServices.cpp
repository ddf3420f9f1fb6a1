/*
 * Connects the game to Game Center, GameCircle and the analytics service, and writes what happens
 * to the hub's console. Each service is fetched from the published runtime, and without a runtime
 * the set-up calls do nothing more. Game Center must be initialised first: until that succeeds
 * there is no bridge, and the calls that need a signed-in player stop at the authentication check.
 * Results arrive later as events or callbacks, which hold this object weakly and so do nothing
 * once it is gone.
 */
#include <stdexcept>
#include <vector>

#include "Runtime.h"
#include "art/ArtError.h"
#include "base/Log.h"
#include "display/DisplayObject.h"
#include "log/Trace.h"
#include "mobile/DeviceProfile.h"
#include "mobile/GameServices.h"
#include "mobile/HubLogConsole.h"
#include "mobile/HubPlatform.h"

namespace mobile {

namespace {

// The cast is unchecked, so this may be used only in handlers registered for Game Center events.
const rt::GameCenterEvent& report(rt::Event& e) {
    return static_cast<const rt::GameCenterEvent&>(e);
}

// Removes the listeners from the service they were added to, if it still exists, and forgets them
// in either case. Running it before adding new ones keeps a repeated set-up from handling each
// event twice.
template <class Service>
void dropListeners(std::weak_ptr<Service>& listened, std::vector<rt::ListenerId>& ids) {
    if (auto s = listened.lock())
        for (auto id : ids) s->removeEventListener(id);
    ids.clear();
    listened.reset();
}

}  // namespace

GameServices::GameServices(std::shared_ptr<DeviceProfile> device,
                           std::shared_ptr<HubLogConsole> console)
    : device_(std::move(device)), console_(std::move(console)) {}

void GameServices::log(const std::string& line) {
    console_->log(line);
}

// ---- Game Center ---------------------------------------------------------------------------

void GameServices::initGameCenter(const std::string& leaderboardId,
                                  const std::string& achievementId) {
    if (!device_->isIOS()) return;
    // The ids are kept even if a later step fails. An empty leaderboard id makes showGameCenter()
    // skip the leaderboard.
    leaderboardId_ = leaderboardId;
    achievementId_ = achievementId;
    auto rt = publishedRuntime();
    if (!rt) return;
    std::shared_ptr<rt::GameCenterService> bridge =
        std::static_pointer_cast<rt::GameCenterService>(rt->gameCenter().shared_from_this());
    if (!bridge->isSupported()) {
        log("GameCenter is not supported on this platform.");
        return;
    }
    log("initializing GameCenter...");
    // A failure to create the bridge ends the set-up with a console line, before any listener is
    // added or gameCenter_ is changed.
    try {
        bridge->create(publishedStage());
    } catch (const std::exception& e) {
        log("ERROR:" + std::string(e.what()));
        return;
    }
    log("GameCenter Initialized.");
    log("Checking os level support...");
    if (!bridge->isGameCenterAvailable()) {
        log("this ios version doesn't have gameCenter.");
        return;
    }

    dropListeners(listenedCenter_, centerListeners_);
    using E = rt::GameCenterEvent;
    // Opened and closed events of both views share a handler, so the console lines do not tell the
    // leaderboard from the achievements.
    const std::pair<std::string_view, void (GameServices::*)(rt::Event&)> handlers[] = {
        {E::AUTH_SUCCEEDED, &GameServices::onAuthSucceeded},
        {E::AUTH_FAILED, &GameServices::onAuthFailed},
        {E::ACHIEVEMENTS_VIEW_OPENED, &GameServices::onViewOpened},
        {E::ACHIEVEMENTS_VIEW_CLOSED, &GameServices::onViewClosed},
        {E::LEADERBOARD_VIEW_OPENED, &GameServices::onViewOpened},
        {E::LEADERBOARD_VIEW_CLOSED, &GameServices::onViewClosed},
        {E::ACHIEVEMENT_REPORTED, &GameServices::onAchievementReported},
        {E::ACHIEVEMENT_REPORT_FAILED, &GameServices::onAchievementFailed},
        {E::SCORE_REPORTED, &GameServices::onScoreReported},
        {E::SCORE_REPORT_FAILED, &GameServices::onScoreFailed},
        {E::ACHIEVEMENTS_RESET, &GameServices::onAchievementReset},
        {E::RESET_FAILED, &GameServices::onResetFailed},
    };
    // A weak pointer lets a late event find this object gone instead of calling into freed memory,
    // and keeps the listeners from prolonging its life.
    std::weak_ptr<GameServices> self = weak_from_this();
    for (const auto& [type, handler] : handlers) {
        centerListeners_.push_back(bridge->addEventListener(
            type,
            [self, handler = handler](rt::Event& e) {
                if (auto services = self.lock()) (services.get()->*handler)(e);
            },
            self));
    }
    listenedCenter_ = bridge;
    // Must be set before authenticateUser(), which uses it without a null test. The listeners are
    // already in place by then, so the answer to the sign-in request is heard.
    gameCenter_ = bridge;

    authenticateUser();
    log("Game Center is ready.");
}

// Only sends the request; the outcome comes through onAuthSucceeded() or onAuthFailed(). Needs
// gameCenter_ to be set.
void GameServices::authenticateUser() {
    log("try auth user.");
    gameCenter_->authenticateLocalPlayer();
    log("waiting for auth...");
}

// A true answer also guarantees that gameCenter_ is not null, which callers rely on when they use
// it straight afterwards. A missing bridge is reported just like a signed-out player.
bool GameServices::checkAuthentication() {
    const auto& bridge = gameCenter_;
    if (!bridge || !bridge->isUserAuthenticated()) {
        log("not logged in!");
        return false;
    }
    return true;
}

void GameServices::reportScore(double score) {
    // Reads the flag as it stands, without running detection, so detection has to come first for
    // it to reflect the device.
    if (!device_->androidFlag()) {
        const bool signedIn = checkAuthentication();
        if (const auto& bridge = gameCenter_) {
            // A signed-out player gets the sign-in dialog, and the score is still handed to the
            // bridge right after it.
            if (!signedIn) bridge->showAuthenticationDialog();
            bridge->reportScoreForCategory(score, leaderboardId_);
        }
    }
    const std::string line =
        "################# GameCenter ################### Report Score- " + rt::formatNumber(score);
    game::debugLog(line);
    log(line);
}

void GameServices::reportAchievement(const std::string& id) {
    // The OS test comes first, so other systems leave without a "not logged in!" line in the
    // console.
    if (!device_->isIOS() || !checkAuthentication()) return;
    gameCenter_->reportAchievement(id, 100);
}

// Makes the badge on the first successful call and returns the same object from then on. A failed
// attempt stores nothing, so the next call tries again; callers must expect null.
std::shared_ptr<rt::DisplayObject> GameServices::getGamecenterBadge() {
    game::debugLog("################# Got Gamecenter Badge ###################");
    if (!badge_) {
        auto rt = publishedRuntime();
        if (!rt) return nullptr;
        std::shared_ptr<rt::DisplayObject> badge;
        try {
            // Kept for the run: its art must be read before it is made, not after.
            rt->library().readNow("GamecenterMc");
            badge = rt->library().create("GamecenterMc");
        } catch (const rt::ArtError& e) {
            // A build without the badge's art gets no badge, and says why.
            log("ERROR:" + std::string(e.what()));
            return nullptr;
        }
        if (!badge) return nullptr;
        badge->setScaleX(0.8);
        badge->setScaleY(0.8);
        badge->setButtonMode(true);
        // This object owns the badge and the badge owns its click listener, so a strong pointer
        // here would form a cycle that keeps both alive.
        std::weak_ptr<GameServices> self = weak_from_this();
        badge->addEventListener(
            rt::Event::CLICK,
            [self](rt::Event&) {
                if (auto services = self.lock()) services->showGameCenter();
            },
            self);
        badge_ = badge;
    }
    // Visibility is worked out anew on each call, and isForAndroid() runs full detection with its
    // effects. The badge is hidden on Android and also in the desktop build, where the flag is
    // true.
    badge_->setVisible(!device_->isForAndroid());
    game::debugLog(std::string("gamecenterMc.visible ") + (badge_->visible() ? "true" : "false"));
    return badge_;
}

void GameServices::showGameCenter() {
    const std::string line = "################# Show GameCenter ###################";
    game::debugLog(line);
    log(line);
    if (device_->androidFlag()) return;
    // Each view checks authentication for itself, so a signed-out player with a leaderboard id set
    // produces two "not logged in!" lines.
    if (!leaderboardId_.empty()) showLeaderboard();
    showAchievements();
}

void GameServices::showLeaderboard() {
    if (checkAuthentication()) gameCenter_->showLeaderboardForCategory(leaderboardId_);
}

void GameServices::showAchievements() {
    log("showAchievements...");
    if (!checkAuthentication()) return;
    log("showing achievements...");
    // Exceptions from the bridge stop here and become a console line, so a click on the badge does
    // not pass them on to the event dispatch.
    try {
        gameCenter_->showAchievements();
    } catch (const std::exception& e) {
        // A native error has a name and an error id; ours are plain errors without an id.
        log("ERR showachievements:" + std::string(e.what()) + "/Error/0");
    }
}

void GameServices::resetAchievements() {
    if (checkAuthentication()) gameCenter_->resetAchievements();
}

void GameServices::onAuthSucceeded(rt::Event&) {
    log("Auth succeeded!");
    // Relies on gameCenter_, which initGameCenter() sets before it asks for sign-in.
    const auto& bridge = gameCenter_;
    // Asked in the order the line names them.
    const std::string alias = bridge->playerAlias();
    // Separate statements fix the order; calls placed as operands of one chain of + could be
    // evaluated in another order.
    const std::string id = bridge->playerId();
    const bool underage = bridge->playerIsUnderage();
    log("auth player:" + alias + "=" + id + ",underage?" + (underage ? "true" : "false"));
}

void GameServices::onAuthFailed(rt::Event& e) {
    log("Auth failed:" + report(e).message);
}

void GameServices::onViewOpened(rt::Event&) {
    log("gamecenter view opened.");
}

void GameServices::onViewClosed(rt::Event&) {
    log("gamecenter view closed.");
}

void GameServices::onAchievementReported(rt::Event& e) {
    log("achievement report success:" + report(e).achievementId);
}

void GameServices::onAchievementFailed(rt::Event& e) {
    const auto& r = report(e);
    // With message "offline", error 3 and achievement "a1", the line ends in
    // "msg=offline,cd=3,ach=a1".
    log("achievement report failed:msg=" + r.message + ",cd=" + std::to_string(r.errorId) +
        ",ach=" + r.achievementId);
}

void GameServices::onScoreReported(rt::Event& e) {
    const auto& r = report(e);
    log("score report success:" + rt::formatNumber(r.score) + "/" + r.category);
}

void GameServices::onScoreFailed(rt::Event& e) {
    const auto& r = report(e);
    log("score report failed:msg=" + r.message + ",cd=" + std::to_string(r.errorId) +
        ",scr=" + rt::formatNumber(r.score) + ",cat=" + r.category);
}

// A successful reset adds no console line; a failed one is reported by onResetFailed().
void GameServices::onAchievementReset(rt::Event&) {}

void GameServices::onResetFailed(rt::Event& e) {
    log("failed to reset:" + report(e).message);
}

// ---- GameCircle ----------------------------------------------------------------------------

void GameServices::initGameCircle() {
    auto rt = publishedRuntime();
    if (!rt) return;
    auto bridge =
        std::static_pointer_cast<rt::GameCircleService>(rt->gameCircle().shared_from_this());
    bridge->create();
    // Old listeners go before new ones are added, so calling this again does not double the
    // readiness lines.
    dropListeners(listenedCircle_, circleListeners_);
    std::weak_ptr<GameServices> self = weak_from_this();
    // One handler serves both events, and onGameCircleReadiness() tells them apart by type.
    auto heard = [self](rt::Event& e) {
        if (auto services = self.lock()) services->onGameCircleReadiness(e);
    };
    circleListeners_.push_back(
        bridge->addEventListener(rt::GameCircleEvent::SERVICE_READY, heard, self));
    circleListeners_.push_back(
        bridge->addEventListener(rt::GameCircleEvent::SERVICE_NOT_READY, heard, self));
    listenedCircle_ = bridge;
}

void GameServices::onGameCircleReadiness(rt::Event& e) {
    // The service is held weakly, so it may have gone by the time an event arrives.
    auto bridge = listenedCircle_.lock();
    if (!bridge) return;
    if (e.type() == rt::GameCircleEvent::SERVICE_READY) {
        log("Service ready! Extension v." + bridge->version());
        bridge->setPopupLocation(rt::GameCircleService::PopupLocation::TopCenter);
    } else {
        // The cast holds because this handler is registered for just two GameCircle events, and
        // the other one was dealt with above.
        log("Service start failed:" + static_cast<rt::GameCircleEvent&>(e).errorMessage);
    }
}

// The answer comes through the callback given with this one request, not through the readiness
// listeners, so it does not depend on initGameCircle() having added them. With "a1" and 50 the
// first line reads "submitting achievement a1 at 50%...".
void GameServices::updateAchievementProgress(const std::string& achievementId, double percent) {
    log("submitting achievement " + achievementId + " at " + rt::formatNumber(percent) + "%...");
    if (auto rt = publishedRuntime()) {
        std::weak_ptr<GameServices> self = weak_from_this();
        rt->gameCircle().updateAchievementProgress(
            achievementId, percent, [self](const rt::GameCircleAchievementAnswer& answer) {
                // The answer may arrive after this object is gone, in which case it is dropped.
                if (auto services = self.lock()) services->log(answer.text());
            });
    }
    log("waiting for achievement..");
}

// ---- Analytics -----------------------------------------------------------------------------

void GameServices::initFlurry(const std::string& id) {
    auto rt = publishedRuntime();
    if (!rt) return;
    auto& analytics = rt->analytics();
    // The session is opened before any event is logged, so that the events belong to it.
    analytics.startSession(id);
    analytics.logEvent("User did something");
    // Event parameters are passed as text, hence the conversions; the size is in the pixels the
    // device reports, not in density-independent ones.
    analytics.logEvent("Screen resolution", {{"width", std::to_string(device_->screenWidth())},
                                             {"height", std::to_string(device_->screenHeight())},
                                             {"dpi", rt::formatNumber(device_->dpi())}});
    analytics.startTimedEvent("User playing game");
    analytics.endTimedEvent("User playing game");
    analytics.logError("NullPointer", "Attempt to use a reference to a null pointer");
}

}  // namespace mobile
