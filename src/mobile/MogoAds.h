#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdsMogo.h"
#include "ads/Reachability.h"
#include "mobile/AdBackEnd.h"
#include "time/Timer.h"

namespace mobile {

class DeviceProfile;
class HubLogConsole;

// AdsMogo banners and interstitials: the date gate, the iOS start with its connectivity
// check and relay, the Android start, the interstitial frequency, the hide that waits for the
// next ad, and the timed banner toggle.
class MogoAds : public std::enable_shared_from_this<MogoAds> {
  public:
    MogoAds(std::shared_ptr<DeviceProfile> device, std::shared_ptr<HubLogConsole> console,
            ActiveAdBackEnd active);

    // Before year-month-day the iOS start-up interstitial is held back. Throws
    // std::runtime_error for a year below 2014, a month outside 1..12 or a day outside
    // 1..31, storing nothing.
    void setDateGate(int year, int month, int day);
    bool holdsBack() const { return holdBack_; }
    // The hold-back message of the Android starts.
    std::string holdBackMessage() const;

    // The iOS start: records the banner's origin and keys and starts a connectivity check;
    // the first report that finds a connection creates and shows the banner.
    void startIos(std::string_view displayQuality, double x, double y, std::string_view market,
                  std::optional<std::string> iphoneKey, std::optional<std::string> ipadKey,
                  bool showBanner);
    void startAndroid(std::string_view displayQuality, int position, std::string_view market,
                      std::optional<std::string> key, bool showBanner);
    // Counts; on every `frequency`-th call shows an interstitial 2000 ms later.
    void showIosInterstitial(unsigned frequency);
    void showAndroidInterstitial();
    // Hides the banner and leaves a hide pending for the next ad that arrives.
    void hideBanner();
    void restoreIosBanner();
    // Every `interval` seconds: hidden for three intervals, shown for one.
    void autoToggleBanner(unsigned interval);

    void showIosBanner();
    void hideIosBanner();
    void hideAndroidBanner();

  private:
    friend class AneGlobal;

    void checkInternet();
    void onReachability();
    void relay();
    void onIosEvent(rt::Event& e);
    void showPendingIosInterstitial();
    void toggleTick();
    void onAndroidBannerEvent(rt::Event& e);

    std::shared_ptr<DeviceProfile> device_;
    std::shared_ptr<HubLogConsole> console_;
    ActiveAdBackEnd active_;

    std::string gateYear_, gateMonth_, gateDay_;
    bool holdBack_ = false;
    bool internetAvailable_ = false;
    bool iosBannerMade_ = false;
    bool androidBannerMade_ = false;
    unsigned iosInterstitialCount_ = 0;
    bool hidePending_ = false;
    unsigned toggleCount_ = 0;
    std::shared_ptr<rt::ReachabilityMonitor> monitor_;
    std::shared_ptr<rt::MogoIosBridge> iosBridge_;
    std::shared_ptr<rt::MogoAndroidBanner> androidBanner_;
    std::shared_ptr<rt::MogoAndroidInterstitial> androidInterstitial_;
    std::shared_ptr<rt::Timer> toggleTimer_;

    double bannerX_ = std::numeric_limits<double>::quiet_NaN();
    double bannerY_ = std::numeric_limits<double>::quiet_NaN();
    std::string iphoneKey_, ipadKey_;
    bool wantsBanner_ = false;
    // The key of the interstitial waiting for its timer.
    std::string interstitialKey_;
    bool androidInterstitialAllowed_ = false;
    // Every monitor and toggle timer started lives until the program ends.
    std::vector<std::shared_ptr<rt::ReachabilityMonitor>> monitors_;
    std::vector<std::shared_ptr<rt::Timer>> toggleTimers_;
};

}  // namespace mobile
