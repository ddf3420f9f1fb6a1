#pragma once

#include <optional>
#include <string>

#include "services/RatingService.h"

namespace rt {

class Trace;

// The rating prompt of the simulated devices: every call writes a `rating.` trace line; a
// test or script plays the user's answer with `report`.
class SimulatedRatingService : public RatingService {
  public:
    explicit SimulatedRatingService(Trace& trace) : trace_(trace) {}

    void start() override;
    bool isSupported() const override { return true; }
    std::string version() const override { return "1.0 (simulated)"; }
    std::string state() const override { return state_; }
    void setLaunchesUntilPrompt(int n) override;
    void setSignificantEventsUntilPrompt(int n) override;
    void setAndroidAppId(const std::string& id) override;
    void setIosAppId(const std::string& id) override;
    void appLaunched() override;
    void rate() override;

    void report(std::string_view type);
    // Makes the next `start` throw with this message.
    void failNextStart(std::string message) { startFailure_ = std::move(message); }

  private:
    Trace& trace_;
    std::string state_ = "idle";
    std::optional<std::string> startFailure_;
};

}  // namespace rt
