/*
 * Turns each analytics call into one line of the trace handed over at construction; no session or
 * timer state is kept, so the calls are taken in whatever order they come.
 */
#include "services/SimulatedAnalyticsService.h"

#include "log/Trace.h"

namespace rt {

void SimulatedAnalyticsService::startSession(const std::string& appId) {
    trace_.write("analytics", "startSession", {appId});
}

void SimulatedAnalyticsService::logEvent(const std::string& name) {
    trace_.write("analytics", "logEvent", {name});
}

// The parameters follow the name as NAME=VALUE pairs, in the caller's order.
void SimulatedAnalyticsService::logEvent(const std::string& name, const Parameters& parameters) {
    // Built by hand because the number of parameters varies: a parameter level with the value 3
    // adds a space, the escaped name, an equals sign and the quoted 3.
    std::string line = "analytics.logEvent " + quoteText(name);
    for (const auto& [key, value] : parameters)
        line += " " + escapeText(key, false) + "=" + quoteText(value);
    trace_.writeLine(line);
}

void SimulatedAnalyticsService::startTimedEvent(const std::string& name) {
    trace_.write("analytics", "startTimedEvent", {name});
}

void SimulatedAnalyticsService::endTimedEvent(const std::string& name) {
    trace_.write("analytics", "endTimedEvent", {name});
}

void SimulatedAnalyticsService::logError(const std::string& id, const std::string& message) {
    trace_.write("analytics", "logError", {id, message});
}

}  // namespace rt
