#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/AdBackends.h"
#include "mobile/AdBackEnd.h"

namespace rt {
class Container;
class Event;
class TextField;
}  // namespace rt

namespace mobile {

class AdRotationFront;
class DeviceProfile;
class HubLogConsole;
class MogoAds;

// The hub's ads: the active back-end, the rotation and AdsMogo (each its own part), the
// Android multi-network bridge, iAd, the native AdMob banner with its tap-to-close overlay,
// hiding and restoring whatever the active back-end shows, and the banner edge operations.
class HubAds : public std::enable_shared_from_this<HubAds> {
  public:
    HubAds(std::shared_ptr<DeviceProfile> device, std::shared_ptr<HubLogConsole> console);

    const ActiveAdBackEnd& active() const { return active_; }
    AdRotationFront& rotation() { return *rotation_; }
    MogoAds& mogo() { return *mogo_; }

    // The y and x origin that put a banner at the bottom or right edge, or not-a-number
    // (which selects an ad start's default). Both run detection first.
    double setToBottom();
    double setToRight();

    // hideAd() hides the overlay and the active back-end's banner, restoreAd() shows it
    // again; both do nothing in the desktop build.
    void hideAd();
    void restoreAd(bool showOverlay);

    void startMultiNet(double x, double y, std::string_view market, std::optional<std::string> id,
                       std::string_view interstitialNetwork);
    void loadMultiNet(std::string_view type, std::string_view interstitialNetwork);
    // The multi-network bridge's alignment: the two flags or-ed, an unset flag counting 0.
    int multiNetAlignment() const;

    void showIAdBanner(bool top);
    void setIAdBannerVisible(bool visible);
    void destroyIAdBanner();
    void showIAdInterstitial();

    void initAdmob(std::optional<std::string> unitId, double x, double y);
    void showAdmob(bool showOverlay, double x, double y, bool firstRun);

  private:
    friend class AneGlobal;

    void initIAd();
    void onIAdEvent(rt::Event& e);
    void showOverlay();
    void removeOverlay();

    std::shared_ptr<DeviceProfile> device_;
    std::shared_ptr<HubLogConsole> console_;
    ActiveAdBackEnd active_;
    std::shared_ptr<AdRotationFront> rotation_;
    std::shared_ptr<MogoAds> mogo_;

    std::string multiNetId_;
    std::string market_;
    // Horizontal (left 16, right 32) and vertical (top 1, bottom 2) alignment flags.
    double multiNetAlignX_ = std::numeric_limits<double>::quiet_NaN();
    double multiNetAlignY_ = std::numeric_limits<double>::quiet_NaN();
    rt::AdNetworkSettings networkSettings_;
    std::shared_ptr<rt::AdNetwork> network_;
    std::shared_ptr<rt::MultiNetBridge> multiNet_;

    bool iAdTried_ = false;
    std::shared_ptr<rt::IAdBridge> iAd_;

    std::shared_ptr<rt::AdMobIosBridge> admobIos_;
    std::shared_ptr<rt::AdMobAndroidBridge> admobAndroid_;
    int bannerWidth_ = 0, bannerHeight_ = 0;
    bool wantsOverlay_ = false;
    bool firstRun_ = false;
    // The overlay and its text, built on first use.
    std::shared_ptr<rt::Container> overlay_;
    std::shared_ptr<rt::TextField> overlayText_;
};

}  // namespace mobile
