#include "mobile/SYS.h"

#include "Runtime.h"
#include "services/SharedStage.h"

namespace mobile {

bool SYS::isIOS() {
    auto stage = rt::SharedStage::get();
    auto runtime = stage ? stage->runtime() : nullptr;
    // The identifiers table keeps a test of its own, by the maker's text, where the hub asks the
    // OS text; the two agree on every profile the game ships.
    return runtime && runtime->device().manufacturer().find("iOS") != std::string::npos;
}

std::string SYS::getInmobiAppID() {
    return isIOS() ? _ads.inmobiAppIdIos : _ads.inmobiAppId;
}

std::string SYS::admobBannerID() {
    return isIOS() ? _ads.admobBannerIdIos : _ads.admobBannerId;
}

std::string SYS::admobInterstitialID() {
    return isIOS() ? _ads.admobInterstitialIdIos : _ads.admobInterstitialId;
}

}  // namespace mobile
