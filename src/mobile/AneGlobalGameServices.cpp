/*
 * Connects the hub to Game Center, GameCircle and an analytics service. Bridge, listener ids and
 * badge live in one GameServices object made on first use. initGameCenter must get through its
 * checks before authenticateUser can run, while score, achievement and leaderboard calls go
 * through checkAuthentication, which also copes with a bridge that was not set up. Outcomes come
 * back as events that the hub's handlers chiefly write to the log. Listeners and callbacks hold
 * the hub weakly, so they do nothing once it is gone.
 */
#include <stdexcept>
#include <vector>

#include "Runtime.h"
#include "art/ArtError.h"
#include "base/Log.h"
#include "display/DisplayObject.h"
#include "log/Trace.h"
#include "mobile/AneGlobal.h"

namespace mobile {

// The Game Center and GameCircle bridges once set up, the listeners the hub keeps on them
// (dropped before a new set-up, so that a second initGameCenter does not answer twice) and
// the badge.
struct AneGlobal::GameServices {
    // Null until initGameCenter has passed all its checks, so a set pointer means the bridge was
    // created and is available.
    std::shared_ptr<rt::GameCenterService> gameCenter;
    // Remembers which bridge the ids below belong to, since an id can only be removed from the
    // service that issued it.
    std::weak_ptr<rt::GameCenterService> listenedCenter;
    std::vector<rt::ListenerId> centerListeners;
    std::weak_ptr<rt::GameCircleService> listenedCircle;
    std::vector<rt::ListenerId> circleListeners;
    // Built once and handed out again on later calls.
    std::shared_ptr<rt::DisplayObject> gamecenterMc;
};

namespace {

// The cast is unchecked, so this belongs only in handlers registered for GameCenterEvent types.
const rt::GameCenterEvent& report(rt::Event& e) {
    return static_cast<const rt::GameCenterEvent&>(e);
}

// If the service no longer exists there is nothing to remove and the ids are simply forgotten. Ids
// and pointer are cleared together so that they stay in step; on a first set-up both are empty and
// this does nothing.
template <class Service>
void dropListeners(std::weak_ptr<Service>& listened, std::vector<rt::ListenerId>& ids) {
    if (auto s = listened.lock())
        for (auto id : ids) s->removeEventListener(id);
    ids.clear();
    listened.reset();
}

}  // namespace

AneGlobal::GameServices& AneGlobal::gameServices() {
    if (!_gameServices) _gameServices = std::make_shared<GameServices>();
    return *_gameServices;
}

// ---- Game Center ---------------------------------------------------------------------------

void AneGlobal::initGameCenter(const std::string& leaderboardID, const std::string& achievementID) {
    // Off iOS the call ends before the ids are stored, so they keep their former values.
    if (!isIOS()) return;
    // The ids are stored ahead of the bridge checks and therefore stay set even when set-up stops
    // early.
    leaderboard_id = leaderboardID;
    achievement_id = achievementID;
    auto rt = runtime();
    if (!rt) return;
    auto& services = gameServices();
    std::shared_ptr<rt::GameCenterService> bridge =
        std::static_pointer_cast<rt::GameCenterService>(rt->gameCenter().shared_from_this());
    // Each early return from here to the availability check leaves gameCenter and the registered
    // listeners untouched, so a failed repeat does not undo an earlier successful set-up.
    if (!bridge->isSupported()) {
        log("GameCenter is not supported on this platform.");
        return;
    }
    log("initializing GameCenter...");
    try {
        bridge->create(getStage());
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

    dropListeners(services.listenedCenter, services.centerListeners);
    using E = rt::GameCenterEvent;
    // Pairs each event type with the member function that answers it. Opening either view shares
    // one handler, and so does closing either.
    const std::pair<std::string_view, void (AneGlobal::*)(rt::Event&)> handlers[] = {
        {E::AUTH_SUCCEEDED, &AneGlobal::onAuthSucceeded},
        {E::AUTH_FAILED, &AneGlobal::onAuthFailed},
        {E::ACHIEVEMENTS_VIEW_OPENED, &AneGlobal::onViewOpened},
        {E::ACHIEVEMENTS_VIEW_CLOSED, &AneGlobal::onViewClosed},
        {E::LEADERBOARD_VIEW_OPENED, &AneGlobal::onViewOpened},
        {E::LEADERBOARD_VIEW_CLOSED, &AneGlobal::onViewClosed},
        {E::ACHIEVEMENT_REPORTED, &AneGlobal::onAchievementReported},
        {E::ACHIEVEMENT_REPORT_FAILED, &AneGlobal::onAchievementFailed},
        {E::SCORE_REPORTED, &AneGlobal::onScoreReported},
        {E::SCORE_REPORT_FAILED, &AneGlobal::onScoreFailed},
        {E::ACHIEVEMENTS_RESET, &AneGlobal::onAchievementReset},
        {E::RESET_FAILED, &AneGlobal::onResetFailed},
    };
    std::weak_ptr<AneGlobal> self = weak_from_this();
    for (const auto& [type, handler] : handlers) {
        // The ids are collected so that the next set-up can remove exactly these listeners. The
        // handler is captured by an initializer because C++17 does not let a lambda capture a
        // structured binding directly.
        services.centerListeners.push_back(bridge->addEventListener(
            type,
            [self, handler = handler](rt::Event& e) {
                if (auto hub = self.lock()) (hub.get()->*handler)(e);
            },
            self));
    }
    services.listenedCenter = bridge;
    // Must precede authenticateUser, which uses this pointer without testing it. The listeners are
    // already attached by then, so the answer to the request finds its handler.
    services.gameCenter = bridge;

    authenticateUser();
    log("Game Center is ready.");
}

void AneGlobal::authenticateUser() {
    log("try auth user.");
    gameServices().gameCenter->authenticateLocalPlayer();
    log("waiting for auth...");
}

// A true result also guarantees that gameCenter is set, which is why callers use the pointer
// directly afterwards. A missing bridge and a signed-out player give the same answer and the same
// log line.
bool AneGlobal::checkAuthentication() {
    const auto& bridge = gameServices().gameCenter;
    if (!bridge || !bridge->isUserAuthenticated()) {
        log("not logged in!");
        return false;
    }
    return true;
}

void AneGlobal::reportScore(double score) {
    if (!_isForAndroid) {
        const bool signedIn = checkAuthentication();
        // Tested separately because a false signedIn does not tell whether the bridge is missing
        // or the player is signed out.
        if (const auto& bridge = gameServices().gameCenter) {
            // A signed-out player gets the dialog, and the score goes to the bridge in the same
            // call without waiting for the dialog's outcome.
            if (!signedIn) bridge->showAuthenticationDialog();
            bridge->reportScoreForCategory(score, leaderboard_id);
        }
    }
    // Written on Android too, although no score is sent there.
    const std::string line =
        "################# GameCenter ################### Report Score- " + rt::formatNumber(score);
    game::debugLog(line);
    log(line);
}

void AneGlobal::reportAchievement(const std::string& id) {
    // The platform test comes first, so off iOS the sign-in check and its log line are skipped.
    if (!isIOS() || !checkAuthentication()) return;
    gameServices().gameCenter->reportAchievement(id, 100);
}

// Returns null when there is no runtime or the art cannot be made. Nothing is cached in those
// cases, so a later call tries again.
std::shared_ptr<rt::DisplayObject> AneGlobal::getGamecenterBadge() {
    game::debugLog("################# Got Gamecenter Badge ###################");
    auto& services = gameServices();
    if (!services.gamecenterMc) {
        auto rt = runtime();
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
        // The hub owns the badge through its services, so a strong hub pointer in the badge's own
        // listener would keep both alive forever.
        std::weak_ptr<AneGlobal> self = weak_from_this();
        badge->addEventListener(
            rt::Event::CLICK,
            [self](rt::Event&) {
                if (auto hub = self.lock()) hub->showGameCenter();
            },
            self);
        // Cached only once scale, button mode and listener are in place, so later calls skip that
        // work.
        services.gamecenterMc = badge;
    }
    // Worked out on each call, for a cached badge as well as a new one.
    services.gamecenterMc->setVisible(!isForAndroid());
    game::debugLog(std::string("gamecenterMc.visible ") +
                   (services.gamecenterMc->visible() ? "true" : "false"));
    return services.gamecenterMc;
}

void AneGlobal::showGameCenter() {
    const std::string line = "################# Show GameCenter ###################";
    game::debugLog(line);
    log(line);
    if (_isForAndroid) return;
    // The two views are requested independently. With a leaderboard id and a signed-out player,
    // each request runs its own check and "not logged in!" is logged twice; with an empty id only
    // the achievements are tried.
    if (!leaderboard_id.empty()) showLeaderboard();
    showAchievements();
}

void AneGlobal::showLeaderboard() {
    if (checkAuthentication())
        gameServices().gameCenter->showLeaderboardForCategory(leaderboard_id);
}

void AneGlobal::showAchievements() {
    log("showAchievements...");
    if (!checkAuthentication()) return;
    log("showing achievements...");
    // A failure to open the view ends as a log line and does not reach whoever clicked the badge.
    try {
        gameServices().gameCenter->showAchievements();
    } catch (const std::exception& e) {
        // A native error has a name and an error id; ours are plain errors without an id.
        log("ERR showachievements:" + std::string(e.what()) + "/Error/0");
    }
}

void AneGlobal::resetAchievements() {
    if (checkAuthentication()) gameServices().gameCenter->resetAchievements();
}

void AneGlobal::onAuthSucceeded(rt::Event&) {
    log("Auth succeeded!");
    // Already set at this point, because initGameCenter stores the bridge before it asks for
    // authentication.
    const auto& bridge = gameServices().gameCenter;
    // Asked in the order the line names them.
    const std::string alias = bridge->playerAlias();
    const std::string id = bridge->playerId();
    const bool underage = bridge->playerIsUnderage();
    log("auth player:" + alias + "=" + id + ",underage?" + (underage ? "true" : "false"));
}

void AneGlobal::onAuthFailed(rt::Event& e) {
    log("Auth failed:" + report(e).message);
}

void AneGlobal::onViewOpened(rt::Event&) {
    log("gamecenter view opened.");
}

void AneGlobal::onViewClosed(rt::Event&) {
    log("gamecenter view closed.");
}

void AneGlobal::onAchievementReported(rt::Event& e) {
    log("achievement report success:" + report(e).achievementId);
}

void AneGlobal::onAchievementFailed(rt::Event& e) {
    const auto& r = report(e);
    // With message "offline", error id 3 and achievement "a1" the line reads "achievement report
    // failed:msg=offline,cd=3,ach=a1".
    log("achievement report failed:msg=" + r.message + ",cd=" + std::to_string(r.errorId) +
        ",ach=" + r.achievementId);
}

void AneGlobal::onScoreReported(rt::Event& e) {
    const auto& r = report(e);
    log("score report success:" + rt::formatNumber(r.score) + "/" + r.category);
}

void AneGlobal::onScoreFailed(rt::Event& e) {
    const auto& r = report(e);
    log("score report failed:msg=" + r.message + ",cd=" + std::to_string(r.errorId) +
        ",scr=" + rt::formatNumber(r.score) + ",cat=" + r.category);
}

// A successful reset leaves no trace in the log; only a failed one is reported.
void AneGlobal::onAchievementReset(rt::Event&) {}

void AneGlobal::onResetFailed(rt::Event& e) {
    log("failed to reset:" + report(e).message);
}

// ---- GameCircle ----------------------------------------------------------------------------

void AneGlobal::initGameCircle() {
    auto rt = runtime();
    if (!rt) return;
    auto& services = gameServices();
    auto bridge =
        std::static_pointer_cast<rt::GameCircleService>(rt->gameCircle().shared_from_this());
    bridge->create();
    dropListeners(services.listenedCircle, services.circleListeners);
    std::weak_ptr<AneGlobal> self = weak_from_this();
    // One closure serves both registrations, and onGameCircleReadiness tells the two cases apart
    // by event type.
    auto heard = [self](rt::Event& e) {
        if (auto hub = self.lock()) hub->onGameCircleReadiness(e);
    };
    services.circleListeners.push_back(
        bridge->addEventListener(rt::GameCircleEvent::SERVICE_READY, heard, self));
    services.circleListeners.push_back(
        bridge->addEventListener(rt::GameCircleEvent::SERVICE_NOT_READY, heard, self));
    // onGameCircleReadiness finds its bridge through this pointer and would return at once if it
    // were not set.
    services.listenedCircle = bridge;
}

void AneGlobal::onGameCircleReadiness(rt::Event& e) {
    auto bridge = gameServices().listenedCircle.lock();
    if (!bridge) return;
    if (e.type() == rt::GameCircleEvent::SERVICE_READY) {
        log("Service ready! Extension v." + bridge->version());
        bridge->setPopupLocation(rt::GameCircleService::PopupLocation::TopCenter);
    } else {
        // The cast relies on this handler being registered for the two GameCircleEvent types and
        // nothing else.
        log("Service start failed:" + static_cast<rt::GameCircleEvent&>(e).errorMessage);
    }
}

void AneGlobal::GameCircle_UpdateAchievementProgress(const std::string& achievementId,
                                                     double percent) {
    log("submitting achievement " + achievementId + " at " + rt::formatNumber(percent) + "%...");
    if (auto rt = runtime()) {
        std::weak_ptr<AneGlobal> self = weak_from_this();
        // The answer may arrive when the hub no longer exists, so the callback locks it before
        // logging. The waiting line below is written even when there is no runtime and nothing was
        // submitted.
        rt->gameCircle().updateAchievementProgress(
            achievementId, percent, [self](const rt::GameCircleAchievementAnswer& answer) {
                if (auto hub = self.lock()) hub->log(answer.text());
            });
    }
    log("waiting for achievement..");
}

// ---- Analytics -----------------------------------------------------------------------------

void AneGlobal::initFlurry(const std::string& id) {
    auto rt = runtime();
    if (!rt) return;
    auto& analytics = rt->analytics();
    // The session is opened first because the events that follow are reported within it.
    analytics.startSession(id);
    analytics.logEvent("User did something");
    // Parameter values travel as text, hence the conversion of each number.
    analytics.logEvent("Screen resolution", {{"width", std::to_string(getScreenWidth())},
                                             {"height", std::to_string(getScreenHeight())},
                                             {"dpi", rt::formatNumber(device().dpi())}});
    analytics.startTimedEvent("User playing game");
    analytics.endTimedEvent("User playing game");
    analytics.logError("NullPointer", "Attempt to use a reference to a null pointer");
}

}  // namespace mobile
