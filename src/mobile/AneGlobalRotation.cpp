/*
 * Routes the hub's ad calls to one rotation object held in adManager. initAdmanager builds and
 * configures it; until then the banner and interstitial calls do nothing.
 */
#include "mobile/AneGlobal.h"
#include "mobile/SYS.h"

namespace mobile {

void AneGlobal::init_pellam_init() {
    initAdmanager();
}

void AneGlobal::initAdmanager() {
    // The identifiers are read now, so that a configuration made before start-up counts.
    const std::vector<rt::AdRotation::Entry> entries{
        {"admob", {10, SYS::admobBannerID(), SYS::admobInterstitialID(), 5}},
        {"inmobi", {10, SYS::getInmobiAppID()}},
    };
    auto rotation = rt::AdRotation::create(runtime());
    rotation->configure(entries);
    rotation->interstitial();
    // Stored only after configure() and interstitial() have returned, so an exception there leaves
    // the earlier adManager and Ad_platform as they were.
    adManager = std::move(rotation);
    Ad_platform = TYPE_PELLAM;
}

void AneGlobal::pellam_showBanner(unsigned position, unsigned adsize) {
    if (adManager) adManager->showBanner(adsize, position);
}

void AneGlobal::pellam_hideBanner() {
    if (adManager) adManager->hideBanner();
}

void AneGlobal::init_pellam_inter() {
    if (adManager) adManager->interstitial();
}

}  // namespace mobile
