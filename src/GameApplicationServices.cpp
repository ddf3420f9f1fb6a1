// The application root's calls into the mobile services hub: the ads at construction, the
// menu banner and the hiding of the active banner when a game starts.
#include "GameApplication.h"
#include "game/Log.h"
#include "mobile/AneGlobal.h"

namespace mayday {

void GameApplication::servicesStartup() {
    auto& hub = mobile::AneGlobal::getIns();
    hub.init_pellam_init();
}

void GameApplication::menuBanner() {
    // Bottom left, on every entry to the menu.
    mobile::AneGlobal::getIns().pellam_showBanner(7);
}

void GameApplication::hideBannerForGame() {}

}  // namespace mayday
