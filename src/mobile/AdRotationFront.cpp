/*
 * Forwards ad requests to the rotation that init() builds and drops them until then.
 */
#include "mobile/AdRotationFront.h"

#include "mobile/HubPlatform.h"
#include "mobile/SYS.h"

namespace mobile {

AdRotationFront::AdRotationFront(ActiveAdBackEnd active) : active_(std::move(active)) {}

void AdRotationFront::init() {
    // The identifiers are read now, so that a configuration made before start-up counts.
    const std::vector<rt::AdRotation::Entry> entries{
        {"admob", {10, SYS::admobBannerID(), SYS::admobInterstitialID(), 5}},
        {"inmobi", {10, SYS::getInmobiAppID()}},
    };
    auto rotation = rt::AdRotation::create(publishedRuntime());
    rotation->configure(entries);
    rotation->interstitial();
    // Stored only after the set-up and first request, so an exception in either leaves the
    // previous rotation and active back-end in place.
    rotation_ = std::move(rotation);
    *active_ = adbackend::PELLAM;
}

void AdRotationFront::showBanner(unsigned position, unsigned adsize) {
    // The rotation takes the size first, the reverse of this method's order.
    if (rotation_) rotation_->showBanner(adsize, position);
}

void AdRotationFront::hideBanner() {
    if (rotation_) rotation_->hideBanner();
}

void AdRotationFront::interstitial() {
    if (rotation_) rotation_->interstitial();
}

}  // namespace mobile
