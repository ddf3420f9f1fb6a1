#pragma once

#include <memory>

#include "ads/AdPlaceholder.h"
#include "ads/AdsMogo.h"

namespace rt {

// The simulated AdsMogo iOS bridge. Trace: "mogo.ios.create", "mogo.ios.setupBanner KEY KIND
// EXPRESS", "mogo.ios.setupInterstitial KEY VIDEO", "mogo.ios.origin X Y", "mogo.ios.hidden
// HIDDEN", "mogo.ios.isIpad", "mogo.ios.interstitial KEY VIDEO WAIT". A banner that is shown
// while the network is up receives its ad a moment later (RECEIVED); its placeholder is the
// banner kind's size (320 x 50 or 728 x 90) at the origin.
class SimMogoIos : public MogoIosBridge {
  public:
    static constexpr double AD_ARRIVES_MS = 500;

    explicit SimMogoIos(std::weak_ptr<Runtime> runtime) : runtime_(std::move(runtime)) {}

    void setupBanner(const std::string& key, int kind, bool expressMode) override;
    void setupInterstitial(const std::string& key, bool video) override;
    void setOrigin(int x, int y) override;
    void setHidden(bool hidden) override;
    bool isIpad() override;
    void showInterstitial(const std::string& key, bool video, bool wait) override;

  private:
    void receive();

    std::weak_ptr<Runtime> runtime_;
    int kind_ = 0;
    bool hidden_ = true;
    bool requesting_ = false;
    bool received_ = false;
    int x_ = 0, y_ = 0;
    AdPlaceholder banner_{"mogoBanner", "AdsMogo banner"};
    AdPlaceholder cover_{"mogoInterstitial", "AdsMogo interstitial (click to close)"};
};

// The simulated Android banner. Trace: "mogo.android.banner KEY", "mogo.android.place
// PLACEMENT MARGIN" (0 to 5), "mogo.android.hide". Placed while the network is up, it
// receives its ad a moment later (RECEIVE).
class SimMogoAndroidBanner : public MogoAndroidBanner {
  public:
    explicit SimMogoAndroidBanner(std::weak_ptr<Runtime> runtime) : runtime_(std::move(runtime)) {}

    void place(Placement placement, int margin) override;
    void hide() override;

  private:
    std::weak_ptr<Runtime> runtime_;
    AdPlaceholder banner_{"mogoAndroidBanner", "AdsMogo banner"};
};

// The simulated Android interstitial. Trace: "mogo.android.interstitial KEY",
// "mogo.android.showInterstitial WAIT".
class SimMogoAndroidInterstitial : public MogoAndroidInterstitial {
  public:
    explicit SimMogoAndroidInterstitial(std::weak_ptr<Runtime> runtime)
        : runtime_(std::move(runtime)) {}

    void show(bool wait) override;

  private:
    std::weak_ptr<Runtime> runtime_;
    AdPlaceholder cover_{"mogoAndroidInterstitial", "AdsMogo interstitial (click to close)"};
};

}  // namespace rt
