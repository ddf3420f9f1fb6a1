#pragma once

#include <memory>
#include <string>

#include "event/EventDispatcher.h"

namespace rt {

class Runtime;

// A reachability monitor for one address: once started it reports STATUS after its first
// check and again whenever the availability it sees changes.
class ReachabilityMonitor : public EventDispatcher {
  public:
    static constexpr std::string_view STATUS = "status";

    virtual void start() = 0;
    // The availability of the latest report.
    virtual bool available() const = 0;

    static std::shared_ptr<ReachabilityMonitor> create(const std::shared_ptr<Runtime>& runtime,
                                                       std::string address);
};

}  // namespace rt
