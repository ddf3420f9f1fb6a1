#pragma once

#include <memory>
#include <string>
#include <vector>

#include "log/Trace.h"

namespace rt {

class Runtime;

// The ad rotation SDK bridge: serves banners and interstitials from the networks it is
// configured with. Every call is a request; the caller follows no outcome.
class AdRotation {
  public:
    // One network for the rotation: its adapter's name and the values handed over with it.
    struct Entry {
        std::string adapter;
        std::vector<TraceArg> values;
    };

    virtual ~AdRotation() = default;

    virtual void configure(const std::vector<Entry>& entries) = 0;
    // Shows an interstitial, or starts caching one when none is ready.
    virtual void interstitial() = 0;
    // A banner of the size code at the position code (1 to 9, a three-by-three grid).
    virtual void showBanner(unsigned size, unsigned position) = 0;
    virtual void hideBanner() = 0;

    // The rotation of this platform (the simulation: this build links no ad SDK).
    static std::shared_ptr<AdRotation> create(const std::shared_ptr<Runtime>& runtime);
};

}  // namespace rt
