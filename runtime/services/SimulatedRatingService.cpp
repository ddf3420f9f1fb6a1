#include "services/SimulatedRatingService.h"

#include <stdexcept>
#include <utility>

#include "system/Trace.h"

namespace rt {

void SimulatedRatingService::start() {
    trace_.write("rating", "start");
    if (startFailure_) {
        const std::string message = *std::exchange(startFailure_, std::nullopt);
        throw std::runtime_error(message);
    }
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
}

void SimulatedRatingService::report(std::string_view type) {
    RatingEvent e(type);
    dispatchEvent(e);
}

}  // namespace rt
