#pragma once

#include "ads/AdBackends.h"
#include "ads/AdPlaceholder.h"

namespace rt {

// The simulated networks report LOADED a moment after their bridge first shows their banner
// while the network is up, NO_AD otherwise. Trace: "multinet.network NETWORK ID PUBLISHER
// ADSPACE LOCATION TEST ALIGNMENT".
class SimAdNetwork : public AdNetwork {
  public:
    SimAdNetwork(std::weak_ptr<Runtime> runtime, AdNetworkSettings settings)
        : AdNetwork(std::move(settings)), runtime_(std::move(runtime)) {}
    void report(bool available);

  private:
    std::weak_ptr<Runtime> runtime_;
};

// Trace: "multinet.create", "multinet.setNetwork NETWORK", "multinet.showBanner",
// "multinet.hideBanner", "multinet.interstitial". The banner stands at the network's
// alignment.
class SimMultiNet : public MultiNetBridge, public std::enable_shared_from_this<SimMultiNet> {
  public:
    explicit SimMultiNet(std::weak_ptr<Runtime> runtime) : runtime_(std::move(runtime)) {}
    void setNetwork(std::shared_ptr<AdNetwork> network) override;
    void showBanner() override;
    void hideBanner() override;
    void showInterstitial() override;

  private:
    std::weak_ptr<Runtime> runtime_;
    std::shared_ptr<AdNetwork> network_;
    bool prepared_ = false;
    AdPlaceholder banner_{"multinetBanner", "multi-network banner"};
    AdPlaceholder cover_{"multinetInterstitial", "multi-network interstitial (click to close)"};
};

// Trace: "iad.create", "iad.available", "iad.banner top|bottom landscape|portrait",
// "iad.visibility VISIBLE FLAG", "iad.destroy", "iad.interstitial". A banner reports
// BANNER_LOADED a moment after it is made while the network is up.
class SimIAd : public IAdBridge {
  public:
    explicit SimIAd(std::weak_ptr<Runtime> runtime) : runtime_(std::move(runtime)) {}
    bool isAvailable() override;
    void createBanner(bool top, bool landscape) override;
    void setBannerVisibility(bool visible, bool flag) override;
    void destroyBanner() override;
    void showInterstitial() override;

  private:
    std::weak_ptr<Runtime> runtime_;
    AdPlaceholder banner_{"iAdBanner", "iAd banner"};
    AdPlaceholder cover_{"iAdInterstitial", "iAd interstitial (click to close)"};
};

// Trace: "admob.ios.create ID TEST", "admob.ios.size W H", "admob.ios.position X Y",
// "admob.ios.show", "admob.ios.hide".
class SimAdMobIos : public AdMobIosBridge {
  public:
    explicit SimAdMobIos(std::weak_ptr<Runtime> runtime) : runtime_(std::move(runtime)) {}
    void setSize(int width, int height) override;
    void setPosition(double x, double y) override;
    void show() override;
    void hide() override;

  private:
    std::weak_ptr<Runtime> runtime_;
    Rect rect_;
    AdPlaceholder banner_{"admobBanner", "AdMob banner"};
};

// Trace: "admob.android.unitId ID", "admob.android.adMode REAL", "admob.android.setup X Y W
// H", "admob.android.show X Y W H", "admob.android.restore", "admob.android.deactivate".
class SimAdMobAndroid : public AdMobAndroidBridge {
  public:
    explicit SimAdMobAndroid(std::weak_ptr<Runtime> runtime) : runtime_(std::move(runtime)) {}
    void setUnitId(const std::string& id) override;
    void setAdMode(bool real) override;
    void setup(double x, double y, int width, int height) override;
    void show(double x, double y, int width, int height) override;
    void restore() override;
    void deactivate() override;

  private:
    std::weak_ptr<Runtime> runtime_;
    bool wasVisible_ = false;
    AdPlaceholder banner_{"admobBanner", "AdMob banner"};
};

}  // namespace rt
