// The application root's calls into the mobile services hub: the ads at construction, the
// menu banner and the hiding of the active banner when a game starts.
#include "app/GameApplication.h"
#include "base/Log.h"
#include "mobile/AneGlobal.h"
#include "mobile/SYS.h"

namespace mayday {

void GameApplication::servicesStartup() {
    auto& hub = mobile::AneGlobal::getIns();
    hub.init_pellam_init();
    if (hub.isWindows() || hub.isForAndroid()) return;
    // iOS: the AdsMogo banner, and its start-up interstitial from the first day of 2016.
    hub.show_ad_at(2016, 1, 1);
    const auto& ads = mobile::SYS::settings();
    hub.MoGo_iOS("high", false, 0, 0, "", ads.mogoIphoneKey, ads.mogoIpadKey);
}

void GameApplication::menuBanner() {
    // Bottom left, on every entry to the menu.
    mobile::AneGlobal::getIns().pellam_showBanner(7);
}

void GameApplication::hideBannerForGame() {
    game::debugLog("hide ad...");
    mobile::AneGlobal::getIns().hideAd();
}

}  // namespace mayday
