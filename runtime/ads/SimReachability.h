#pragma once

#include "ads/Reachability.h"

namespace rt {

// The simulated monitor follows the platform's network switch (rt::Network, set by
// --offline and the script's `net on` / `net off`). Trace: "reach.start ADDRESS" and
// "reach.status AVAILABLE" for each report. Its first check reports on the next tick.
class SimReachability : public ReachabilityMonitor {
  public:
    SimReachability(std::weak_ptr<Runtime> runtime, std::string address)
        : runtime_(std::move(runtime)), address_(std::move(address)) {}

    void start() override;
    bool available() const override { return available_; }

  private:
    void report(bool available);

    std::weak_ptr<Runtime> runtime_;
    std::string address_;
    bool started_ = false;
    bool available_ = false;
};

}  // namespace rt
