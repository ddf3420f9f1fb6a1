#pragma once

#include <memory>

#include "ads/AdRotation.h"
#include "mobile/AdBackEnd.h"

namespace mobile {

// The ad rotation over AdMob and InMobi, the ad path of every platform. Before init() every
// request does nothing.
class AdRotationFront {
  public:
    explicit AdRotationFront(ActiveAdBackEnd active);

    // Configures the rotation with AdMob and InMobi from SYS, asks it for an interstitial and
    // makes it the active back-end.
    void init();
    // A banner of size code `adsize` at position code `position`.
    void showBanner(unsigned position, unsigned adsize);
    void hideBanner();
    // Asks the rotation for an interstitial (or to cache one).
    void interstitial();

  private:
    friend class AneGlobal;

    ActiveAdBackEnd active_;
    // The rotation, once configured.
    std::shared_ptr<rt::AdRotation> rotation_;
};

}  // namespace mobile
