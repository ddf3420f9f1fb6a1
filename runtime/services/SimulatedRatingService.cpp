/*
 * Plays the rating prompt: `rate` builds a form whose three buttons each lead to `report`, which
 * dispatches the matching event. The configuration setters and `appLaunched` only write to the
 * trace, so no count of launches or events brings the prompt up. One prompt is held at a time, and
 * any report other than the displayed one closes it.
 */
#include "services/SimulatedRatingService.h"

#include <stdexcept>
#include <utility>

#include "display/Container.h"
#include "log/Trace.h"
#include "services/ServiceForm.h"

namespace rt {

void SimulatedRatingService::start() {
    trace_.write("rating", "start");
    if (startFailure_) {
        const std::string message = *std::exchange(startFailure_, std::nullopt);
        throw std::runtime_error(message);
    }
    // Reached only when the start succeeds; after a throw the state stays what it was.
    state_ = "started";
}

void SimulatedRatingService::setLaunchesUntilPrompt(int n) {
    trace_.write("rating", "launchesUntilPrompt", {n});
}

void SimulatedRatingService::setSignificantEventsUntilPrompt(int n) {
    trace_.write("rating", "significantEventsUntilPrompt", {n});
}

void SimulatedRatingService::setAndroidAppId(const std::string& id) {
    trace_.write("rating", "androidAppId", {id});
}

void SimulatedRatingService::setIosAppId(const std::string& id) {
    trace_.write("rating", "iosAppId", {id});
}

void SimulatedRatingService::appLaunched() {
    trace_.write("rating", "appLaunched");
}

void SimulatedRatingService::rate() {
    trace_.write("rating", "rate");
    // One prompt at a time: asking again shows it anew.
    closeServiceForm(prompt_);
    // Weak, because the service holds the prompt and the prompt holds the handlers: a strong
    // pointer would form a cycle. `shared_from_this` needs the service to be owned by a shared
    // pointer.
    std::weak_ptr<SimulatedRatingService> self =
        std::static_pointer_cast<SimulatedRatingService>(shared_from_this());
    auto answer = [self](std::string_view type) {
        return [self, type] {
            if (auto s = self.lock()) s->report(type);
        };
    };
    ServiceForm form;
    form.name = "ratingPrompt";
    form.title = std::string(TITLE);
    form.message = std::string(MESSAGE);
    form.modal = true;
    form.width = 480;
    form.buttonWidth = 140;
    form.buttons = {{"rateBtn", "Rate it now", answer(RatingEvent::RATE_SELECTED)},
                    {"laterBtn", "Remind me later", answer(RatingEvent::LATER_SELECTED)},
                    {"declineBtn", "No, thanks", answer(RatingEvent::DECLINE_SELECTED)}};
    prompt_ = showServiceForm(stage_, form);
    // Reported once `prompt_` is set, so that a listener answering straight away closes this very
    // prompt.
    report(RatingEvent::DIALOG_DISPLAYED);
}

void SimulatedRatingService::report(std::string_view type) {
    // Any answer, a cancel included, takes the prompt away.
    if (type != RatingEvent::DIALOG_DISPLAYED) closeServiceForm(prompt_);
    RatingEvent e(type);
    dispatchEvent(e);
}

}  // namespace rt
