/*
 * Answers Game Circle calls through the scheduler, ANSWER_MS after they are made. create marks the
 * service started and announces it with an event; progress updates are judged at once against that
 * flag and the list of earned achievements, and only the answer waits.
 */
#include "services/SimulatedGameCircleService.h"

#include <algorithm>
#include <cmath>

#include "log/Trace.h"
#include "time/Scheduler.h"

namespace rt {

std::string GameCircleAchievementAnswer::text() const {
    return "[GameCircleAchievement type=" + type + " errorMessage=" + quoteText(errorMessage) +
           " achievementId=" + quoteText(achievementId) +
           " newlyEarned=" + (newlyEarned ? "true" : "false") +
           " percentComplete=" + formatNumber(percentComplete) + "]";
}

void SimulatedGameCircleService::create() {
    trace_.write("gamecircle", "create");
    // Set before the ready event goes out, so updates made during the wait are already accepted.
    created_ = true;
    std::weak_ptr<EventDispatcher> self = weak_from_this();
    later([self] {
        GameCircleEvent ready(GameCircleEvent::SERVICE_READY);
        if (auto s = self.lock()) s->dispatchEvent(ready);
    });
}

void SimulatedGameCircleService::setPopupLocation(PopupLocation where) {
    trace_.write(
        "gamecircle", "setPopupLocation",
        {TraceArg::word(where == PopupLocation::TopCenter ? "TOP_CENTER" : "BOTTOM_CENTER")});
}

void SimulatedGameCircleService::updateAchievementProgress(
    const std::string& achievementId, double percent,
    std::function<void(const GameCircleAchievementAnswer&)> answer) {
    trace_.write("gamecircle", "updateAchievementProgress", {achievementId, percent});
    GameCircleAchievementAnswer a;
    a.achievementId = achievementId;
    a.percentComplete = percent;
    // Checked first, so a bad percentage sent before create is reported as a service not started.
    if (!created_) {
        a.type = GameCircleAchievementAnswer::SUBMIT_FAILED;
        a.errorMessage = "the service is not started";
    } else if (!std::isfinite(percent) || percent < 0 || percent > 100) {
        // NaN gets here through isfinite, as both range comparisons are false for it.
        a.type = GameCircleAchievementAnswer::SUBMIT_FAILED;
        a.errorMessage = "percent must be from 0 to 100";
    } else {
        a.type = GameCircleAchievementAnswer::SUBMITTED;
        const bool known =
            std::find(earned_.begin(), earned_.end(), achievementId) != earned_.end();
        // Earned once, at exactly 100: updates of 99.5, 100 and 100 give false, true and false.
        a.newlyEarned = percent == 100 && !known;
        if (a.newlyEarned) earned_.push_back(achievementId);
    }
    // The answer is copied into the callback as it stands now; with no callback the achievement is
    // still recorded as earned.
    if (answer) later([answer, a] { answer(a); });
}

void SimulatedGameCircleService::later(std::function<void()> fn) {
    // Without a scheduler `fn` is dropped, so neither the ready event nor an answer arrives.
    if (auto scheduler = scheduler_.lock())
        scheduler->callLater(ANSWER_MS, std::move(fn), weak_from_this());
}

}  // namespace rt
