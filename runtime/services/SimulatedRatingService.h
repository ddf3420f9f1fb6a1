#pragma once

#include <memory>
#include <optional>
#include <string>

#include "services/RatingService.h"

namespace rt {

class Container;
class Stage;
class Trace;

// The rating prompt of the simulated devices: every call writes a `rating.` trace line.
// `rate` shows the prompt as a form on the stage ("@stage.ratingPrompt") and reports it
// displayed; the user answers with its buttons `rateBtn`, `laterBtn` and `declineBtn`, or a
// test or script plays any report with `report`, which takes an answered prompt away.
class SimulatedRatingService : public RatingService {
  public:
    static constexpr std::string_view TITLE = "Rate this app";
    static constexpr std::string_view MESSAGE =
        "If you enjoy it, would you mind taking a moment to rate it?";

    SimulatedRatingService(Trace& trace, std::weak_ptr<Stage> stage)
        : trace_(trace), stage_(std::move(stage)) {}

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
    std::weak_ptr<Stage> stage_;
    std::shared_ptr<Container> prompt_;
    std::string state_ = "idle";
    std::optional<std::string> startFailure_;
};

}  // namespace rt
