#pragma once

#include "services/AnalyticsService.h"

namespace rt {

class Trace;

// The analytics service of the simulated devices: every call writes one `analytics.` trace
// line and nothing else.
class SimulatedAnalyticsService : public AnalyticsService {
  public:
    explicit SimulatedAnalyticsService(Trace& trace) : trace_(trace) {}

    void startSession(const std::string& appId) override;
    void logEvent(const std::string& name) override;
    void logEvent(const std::string& name, const Parameters& parameters) override;
    void startTimedEvent(const std::string& name) override;
    void endTimedEvent(const std::string& name) override;
    void logError(const std::string& id, const std::string& message) override;

  private:
    Trace& trace_;
};

}  // namespace rt
