#include "mobile/SYS.h"

#include "Runtime.h"
#include "mobile/SharedStage.h"

namespace mobile {

bool SYS::isIOS() {
    auto stage = mobile::SharedStage::get();
    auto runtime = stage ? stage->runtime() : nullptr;
    // The identifiers table keeps a test of its own, by the maker's text, where the hub asks the
    // OS text; the two agree on every profile the game ships.
    return runtime && runtime->device().manufacturer().find("iOS") != std::string::npos;
}

std::string SYS::getInmobiAppID() {
    return isIOS() ? settings().inmobiAppIdIos : settings().inmobiAppId;
}

std::string SYS::admobBannerID() {
    return isIOS() ? settings().admobBannerIdIos : settings().admobBannerId;
}

std::string SYS::admobInterstitialID() {
    return isIOS() ? settings().admobInterstitialIdIos : settings().admobInterstitialId;
}

}  // namespace mobile
