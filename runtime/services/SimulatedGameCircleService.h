#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/GameCircleService.h"

namespace rt {

class Scheduler;
class Trace;

// The GameCircle service of the simulated devices: every call writes one `gamecircle.` trace
// line. The service reports ready a moment after its start; a progress update is answered a
// moment later: failed before the start, submitted for a percentage from 0 to 100 (newly earned on
// reaching 100 the first time) and failed for any other.
class SimulatedGameCircleService : public GameCircleService {
  public:
    static constexpr double ANSWER_MS = 300;

    SimulatedGameCircleService(Trace& trace, std::weak_ptr<Scheduler> scheduler)
        : trace_(trace), scheduler_(std::move(scheduler)) {}

    void create() override;
    std::string version() const override { return "1.0 (simulated)"; }
    void setPopupLocation(PopupLocation where) override;
    void updateAchievementProgress(
        const std::string& achievementId, double percent,
        std::function<void(const GameCircleAchievementAnswer&)> answer) override;

  private:
    void later(std::function<void()> fn);

    Trace& trace_;
    std::weak_ptr<Scheduler> scheduler_;
    bool created_ = false;
    std::vector<std::string> earned_;
};

}  // namespace rt
