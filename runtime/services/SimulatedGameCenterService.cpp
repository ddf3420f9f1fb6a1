/*
 * Plays Game Center against the runtime's scheduler: requests change the local state at once or
 * when a timer fires, and their outcomes come back as dispatched events. create must come first
 * for sign-in to work, and authenticated_ then decides whether scores and achievements are kept or
 * refused. Sign-ins share one sheet and a queue of timers, while each leaderboard or achievements
 * screen has a ticketed record with its form and two timers. Callbacks hold the service weakly, so
 * a waiting answer does not keep it alive.
 */
#include "services/SimulatedGameCenterService.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "display/Container.h"
#include "display/Stage.h"
#include "log/Trace.h"
#include "services/ServiceForm.h"
#include "system/Device.h"
#include "time/Scheduler.h"

namespace rt {

namespace {

// Keeps `value` under `key` in first-seen order; `better` decides whether a new value wins.
template <class Better>
void keep(std::vector<std::pair<std::string, double>>& entries, const std::string& key,
          double value, Better better) {
    for (auto& [k, v] : entries)
        if (k == key) {
            // With std::greater the values 50, 70 and 60 under one key leave 70; an equal value
            // changes nothing.
            if (better(value, v)) v = value;
            return;
        }
    entries.emplace_back(key, value);
}

}  // namespace

bool SimulatedGameCenterService::isSupported() const {
    const bool ios = device_.isIos();
    trace_.write("gamecenter", "isSupported", {ios});
    return ios;
}

void SimulatedGameCenterService::create(std::weak_ptr<Stage> stage) {
    trace_.write("gamecenter", "create");
    // A throw here leaves stage_ and created_ as they were.
    if (stage.expired()) throw std::runtime_error("Game Center needs a stage");
    stage_ = std::move(stage);
    created_ = true;
}

bool SimulatedGameCenterService::isGameCenterAvailable() const {
    trace_.write("gamecenter", "isGameCenterAvailable", {created_});
    return created_;
}

void SimulatedGameCenterService::authenticateLocalPlayer() {
    trace_.write("gamecenter", "authenticateLocalPlayer");
    if (!created_) return;
    // The outcome is settled when the sign-in is asked for; changing the setting during the wait
    // affects later sign-ins only.
    auto report = std::make_shared<GameCenterEvent>(signInFails_ ? GameCenterEvent::AUTH_FAILED
                                                                 : GameCenterEvent::AUTH_SUCCEEDED);
    if (signInFails_) report->message = "The player could not be signed in.";
    auto scheduler = scheduler_.lock();
    // Without a scheduler no answer could come, so no sheet is shown either.
    if (!scheduler) return;
    std::weak_ptr<SimulatedGameCenterService> self =
        std::static_pointer_cast<SimulatedGameCenterService>(shared_from_this());
    // Repeated calls each add a timer, and each gets its own answer unless cancelSignIn cancels
    // them together.
    signIns_.push_back(scheduler->callLater(
        SIGN_IN_MS,
        [self, report] {
            if (auto s = self.lock()) s->answerSignIn(report);
        },
        self));
    showSignInSheet(true);
}

void SimulatedGameCenterService::answerSignIn(const std::shared_ptr<GameCenterEvent>& report) {
    // Every sign-in waits as long, so the one answering is the oldest.
    if (!signIns_.empty()) signIns_.erase(signIns_.begin());
    // The sheet stays up until the last pending sign-in has answered.
    if (signIns_.empty()) closeServiceForm(signInSheet_);
    // Set before the dispatch, so a listener that asks isUserAuthenticated gets the new state.
    authenticated_ = report->type() == GameCenterEvent::AUTH_SUCCEEDED;
    dispatchEvent(*report);
}

void SimulatedGameCenterService::cancelSignIn() {
    closeServiceForm(signInSheet_);
    // With nothing pending the sheet was only asking the player to sign in, so dismissing it
    // reports no failure.
    if (signIns_.empty()) return;
    if (auto scheduler = scheduler_.lock())
        for (auto timer : signIns_) scheduler->cancel(timer);
    signIns_.clear();
    // One failure report stands for all the cancelled sign-ins: three pending ones give one event.
    GameCenterEvent report(GameCenterEvent::AUTH_FAILED);
    report.message = "The player cancelled the sign-in.";
    authenticated_ = false;
    dispatchEvent(report);
}

void SimulatedGameCenterService::showSignInSheet(bool pending) {
    // signInSheet_ holds a single form, so the previous one must leave the stage before it is
    // replaced.
    closeServiceForm(signInSheet_);
    std::weak_ptr<SimulatedGameCenterService> self =
        std::static_pointer_cast<SimulatedGameCenterService>(shared_from_this());
    ServiceForm form;
    form.name = "gcSignIn";
    form.title = "Game Center";
    form.message = pending ? "Signing in..." : "Sign in to use Game Center.";
    form.buttons.push_back({"cancelBtn", "Cancel", [self] {
                                if (auto s = self.lock()) s->cancelSignIn();
                            }});
    if (!pending)
        form.buttons.push_back({"signInBtn", "Sign In", [self] {
                                    // The sign-in started here replaces this sheet with the
                                    // pending one through showSignInSheet(true).
                                    if (auto s = self.lock()) s->authenticateLocalPlayer();
                                }});
    signInSheet_ = showServiceForm(stage_, form);
}

bool SimulatedGameCenterService::isUserAuthenticated() const {
    trace_.write("gamecenter", "isUserAuthenticated", {authenticated_});
    return authenticated_;
}

void SimulatedGameCenterService::showAuthenticationDialog() {
    trace_.write("gamecenter", "showAuthenticationDialog");
    // A pending sign-in shows its sheet already; a signed-in player needs none.
    if (!created_ || authenticated_ || !signIns_.empty()) return;
    showSignInSheet(false);
}

std::shared_ptr<GameCenterEvent> SimulatedGameCenterService::refusal(std::string_view type) const {
    // Only the fields common to all refusals are filled in; the caller adds the score, category or
    // achievement id.
    auto report = std::make_shared<GameCenterEvent>(type);
    report->message = "The local player is not signed in.";
    report->errorId = NOT_SIGNED_IN;
    return report;
}

void SimulatedGameCenterService::reportScoreForCategory(double score, const std::string& category) {
    trace_.write("gamecenter", "reportScoreForCategory", {score, category});
    // Only the best score is kept, but the event carries the reported one: after 100, a report of
    // 80 leaves 100 and still answers SCORE_REPORTED with 80.
    if (authenticated_) keep(bestScores_, category, score, std::greater<>());
    auto report = authenticated_
                      ? std::make_shared<GameCenterEvent>(GameCenterEvent::SCORE_REPORTED)
                      : refusal(GameCenterEvent::SCORE_REPORT_FAILED);
    report->score = score;
    report->category = category;
    later(ANSWER_MS, report);
}

void SimulatedGameCenterService::reportAchievement(const std::string& id, double percent) {
    trace_.write("gamecenter", "reportAchievement", {id, percent});
    // Progress never goes down: 60 followed by 40 stays at 60.
    if (authenticated_) keep(achievements_, id, percent, std::greater<>());
    auto report = authenticated_
                      ? std::make_shared<GameCenterEvent>(GameCenterEvent::ACHIEVEMENT_REPORTED)
                      : refusal(GameCenterEvent::ACHIEVEMENT_REPORT_FAILED);
    report->achievementId = id;
    later(ANSWER_MS, report);
}

void SimulatedGameCenterService::showLeaderboardForCategory(const std::string& category) {
    trace_.write("gamecenter", "showLeaderboardForCategory", {category});
    ServiceForm form;
    form.name = "gcLeaderboard";
    form.title = "Leaderboard";
    form.message = category.empty() ? "Game Center" : category;
    // keep allows one entry per category, so there is at most one row and its rank is always 1.
    for (const auto& [c, score] : bestScores_)
        if (c == category) form.rows.push_back({"1. " + alias_, formatNumber(score)});
    if (form.rows.empty()) form.rows.push_back({"No scores yet", ""});
    showScreen(std::move(form), GameCenterEvent::LEADERBOARD_VIEW_OPENED,
               GameCenterEvent::LEADERBOARD_VIEW_CLOSED);
}

void SimulatedGameCenterService::showAchievements() {
    trace_.write("gamecenter", "showAchievements");
    // Thrown after the trace line is written and before any form is made; the leaderboard, by
    // contrast, opens without a sign-in.
    if (!authenticated_) throw std::runtime_error("The local player is not signed in.");
    ServiceForm form;
    form.name = "gcAchievements";
    form.title = "Achievements";
    form.message = "Game Center";
    for (const auto& [id, percent] : achievements_)
        form.rows.push_back({id, formatNumber(percent) + "%"});
    if (form.rows.empty()) form.rows.push_back({"No achievements yet", ""});
    showScreen(std::move(form), GameCenterEvent::ACHIEVEMENTS_VIEW_OPENED,
               GameCenterEvent::ACHIEVEMENTS_VIEW_CLOSED);
}

void SimulatedGameCenterService::resetAchievements() {
    trace_.write("gamecenter", "resetAchievements");
    // Cleared at once though the report comes ANSWER_MS later, so an achievements screen opened in
    // between is already empty.
    if (authenticated_) achievements_.clear();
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

// `opened` and `closed` are kept as views in the record and the timer callback, so their text must
// outlive the screen, as the event type constants do.
void SimulatedGameCenterService::showScreen(ServiceForm form, std::string_view opened,
                                            std::string_view closed) {
    // The same screen asked for again replaces the open one, which closes first.
    for (const auto& screen : screens_)
        if (screen.name == form.name) {
            closeScreen(screen.ticket);
            // closeScreen erases from screens_, which invalidates this loop's iterator, so the
            // loop must end here.
            break;
        }
    // A fresh ticket per showing keeps a callback of a replaced screen from closing its successor
    // of the same name.
    const std::uint64_t ticket = nextTicket_++;
    std::weak_ptr<SimulatedGameCenterService> self =
        std::static_pointer_cast<SimulatedGameCenterService>(shared_from_this());
    auto done = [self, ticket] {
        if (auto s = self.lock()) s->closeScreen(ticket);
    };
    form.modal = true;
    form.buttons = {{"doneBtn", "Done", done}};
    Screen screen{ticket, form.name, opened, closed, showServiceForm(stage_, form), 0, 0};
    // Without a scheduler no opened event is sent, and the screen stays until its button or a
    // repeated request closes it.
    if (auto scheduler = scheduler_.lock()) {
        screen.openedTimer = scheduler->callLater(
            0,
            [self, opened] {
                GameCenterEvent report(opened);
                if (auto s = self.lock()) s->dispatchEvent(report);
            },
            self);
        // The timer and the Done button share one callback; whichever comes second finds the
        // ticket gone.
        screen.timer = scheduler->callLater(SCREEN_MS, done, self);
    }
    screens_.push_back(std::move(screen));
}

void SimulatedGameCenterService::closeScreen(std::uint64_t ticket) {
    auto it = std::find_if(screens_.begin(), screens_.end(),
                           [ticket](const Screen& s) { return s.ticket == ticket; });
    if (it == screens_.end()) return;
    // Moved out and erased before any event goes out, so a listener that leads back here cannot
    // close the same screen twice.
    Screen screen = std::move(*it);
    screens_.erase(it);
    if (auto scheduler = scheduler_.lock()) {
        scheduler->cancel(screen.timer);
        // A screen closed before the clock moved on was still opened first.
        if (scheduler->pending(screen.openedTimer)) {
            scheduler->cancel(screen.openedTimer);
            GameCenterEvent report(screen.opened);
            dispatchEvent(report);
        }
    }
    closeServiceForm(screen.form);
    GameCenterEvent report(screen.closed);
    dispatchEvent(report);
}

// The callback shares ownership of the report, which keeps it alive until it is sent; without a
// scheduler the report is dropped.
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
