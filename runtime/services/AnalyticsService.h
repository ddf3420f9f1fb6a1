#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rt {

// The analytics bridge: a session per application id, events with or without parameters,
// timed events and errors.
class AnalyticsService {
  public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    virtual ~AnalyticsService() = default;
    virtual void startSession(const std::string& appId) = 0;
    virtual void logEvent(const std::string& name) = 0;
    virtual void logEvent(const std::string& name, const Parameters& parameters) = 0;
    virtual void startTimedEvent(const std::string& name) = 0;
    virtual void endTimedEvent(const std::string& name) = 0;
    virtual void logError(const std::string& id, const std::string& message) = 0;
};

}  // namespace rt
