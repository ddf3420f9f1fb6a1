#pragma once

#include <memory>
#include <string>

#include "event/EventDispatcher.h"

namespace rt {

class Runtime;

// ---- The Android multi-network bridge ---------------------------------------------------------

// What a network of the multi-network bridge is made from.
struct AdNetworkSettings {
    std::string network;                    // "inmobi", "admob" or "smaato"
    std::string id;                         // InMobi app id or AdMob publisher id
    double publisherId = 0, adSpaceId = 0;  // Smaato
    bool allowLocation = false;
    bool testMode = false;
    int alignment = 0;  // top 1, bottom 2, left 16, right 32, combined
};

class AdErrorEvent : public Event {
  public:
    AdErrorEvent(std::string_view type, std::string text) : Event(type), text(std::move(text)) {}
    std::string text;
};

// One network of the multi-network bridge; it reports LOADED, NO_AD or ERROR (an AdErrorEvent).
class AdNetwork : public EventDispatcher {
  public:
    static constexpr std::string_view LOADED = "adLoaded";
    static constexpr std::string_view NO_AD = "noAd";
    static constexpr std::string_view ERROR = "adError";

    const AdNetworkSettings& settings() const { return settings_; }

    static std::shared_ptr<AdNetwork> create(const std::shared_ptr<Runtime>& runtime,
                                             AdNetworkSettings settings);

  protected:
    explicit AdNetwork(AdNetworkSettings settings) : settings_(std::move(settings)) {}
    AdNetworkSettings settings_;
};

class MultiNetBridge {
  public:
    virtual ~MultiNetBridge() = default;
    virtual void setNetwork(std::shared_ptr<AdNetwork> network) = 0;
    // The first show prepares the network.
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void showInterstitial() = 0;

    static std::shared_ptr<MultiNetBridge> create(const std::shared_ptr<Runtime>& runtime);
};

// ---- iAd --------------------------------------------------------------------------------------

class IAdEvent : public Event {
  public:
    IAdEvent(std::string_view type, bool willLeave = false, int code = 0, std::string text = {})
        : Event(type), willLeave(willLeave), code(code), text(std::move(text)) {}
    bool willLeave;
    int code;
    std::string text;
};

class IAdBridge : public EventDispatcher {
  public:
    static constexpr std::string_view BANNER_ACTION_BEGIN = "bannerActionBegin";
    static constexpr std::string_view BANNER_ACTION_END = "bannerActionEnd";
    static constexpr std::string_view BANNER_LOADED = "bannerLoaded";
    static constexpr std::string_view BANNER_FAILED = "bannerFailed";
    static constexpr std::string_view INTER_ACTION_BEGIN = "interstitialActionBegin";
    static constexpr std::string_view INTER_ACTION_END = "interstitialActionEnd";
    static constexpr std::string_view INTER_LOADED = "interstitialLoaded";
    static constexpr std::string_view INTER_UNLOADED = "interstitialUnloaded";
    static constexpr std::string_view INTER_FAILED = "interstitialFailed";

    // Whether this platform has iAd at all.
    static bool isSupported(const std::shared_ptr<Runtime>& runtime);
    // Throws std::runtime_error when the native side cannot be made.
    static std::shared_ptr<IAdBridge> create(const std::shared_ptr<Runtime>& runtime);

    // Whether this OS version has iAd.
    virtual bool isAvailable() = 0;
    virtual void createBanner(bool top, bool landscape) = 0;
    virtual void setBannerVisibility(bool visible, bool flag) = 0;
    virtual void destroyBanner() = 0;
    virtual void showInterstitial() = 0;
};

// ---- Native AdMob banners ---------------------------------------------------------------------

class AdMobIosBridge {
  public:
    virtual ~AdMobIosBridge() = default;
    virtual void setSize(int width, int height) = 0;
    virtual void setPosition(double x, double y) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;

    static std::shared_ptr<AdMobIosBridge> create(const std::shared_ptr<Runtime>& runtime,
                                                  const std::string& id, bool testMode);
};

class AdMobAndroidBridge {
  public:
    virtual ~AdMobAndroidBridge() = default;
    virtual void setUnitId(const std::string& id) = 0;
    // Real ads when true, test ads otherwise.
    virtual void setAdMode(bool real) = 0;
    virtual void setup(double x, double y, int width, int height) = 0;
    virtual void show(double x, double y, int width, int height) = 0;
    // Shows again what deactivate hid.
    virtual void restore() = 0;
    // Hides, remembering whether the banner was visible.
    virtual void deactivate() = 0;

    static std::shared_ptr<AdMobAndroidBridge> create(const std::shared_ptr<Runtime>& runtime);
};

}  // namespace rt
