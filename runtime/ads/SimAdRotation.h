#pragma once

#include <memory>

#include "ads/AdPlaceholder.h"
#include "ads/AdRotation.h"

namespace rt {

// The simulated rotation. Trace lines: "rotation.configure ADAPTER VALUES... ADAPTER ...",
// "rotation.interstitial", "rotation.banner SIZE POSITION", "rotation.hideBanner". The first
// interstitial request only caches one; a later request shows it over the stage until a click
// closes it. The banner is 320 x 50 at its place of the grid.
class SimAdRotation : public AdRotation {
  public:
    explicit SimAdRotation(std::weak_ptr<Runtime> runtime) : runtime_(std::move(runtime)) {}

    void configure(const std::vector<Entry>& entries) override;
    void interstitial() override;
    void showBanner(unsigned size, unsigned position) override;
    void hideBanner() override;

    bool bannerVisible() const { return banner_.visible(); }

  private:
    std::weak_ptr<Runtime> runtime_;
    bool configured_ = false;
    bool cached_ = false;
    AdPlaceholder banner_{"rotationBanner", "rotation banner"};
    AdPlaceholder cover_{"rotationInterstitial", "rotation interstitial (click to close)"};
};

}  // namespace rt
