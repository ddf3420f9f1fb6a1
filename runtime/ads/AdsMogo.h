#pragma once

#include <memory>
#include <string>

#include "event/EventDispatcher.h"

namespace rt {

class Runtime;

// A report of an AdsMogo bridge: its kind (one of the constants of the bridge), the level and
// the result texts the SDK sends with it.
class MogoEvent : public Event {
  public:
    MogoEvent(std::string_view type, std::string level, std::string result)
        : Event(type), level(std::move(level)), result(std::move(result)) {}
    std::string level;
    std::string result;
};

// The AdsMogo iOS bridge. Making one starts its native side.
class MogoIosBridge : public EventDispatcher {
  public:
    static constexpr int BANNER_NORMAL = 1;
    static constexpr int BANNER_LARGE = 2;

    // The twelve kinds it reports.
    static constexpr std::string_view REQUEST_START = "requestAdStart";
    static constexpr std::string_view RECEIVED = "receivedAd";
    static constexpr std::string_view FAILED = "failReceiveAd";
    static constexpr std::string_view CLICKED = "clickAd";
    static constexpr std::string_view CLOSED = "closeAd";
    static constexpr std::string_view FULLSCREEN_PRESENT = "presentFullScreen";
    static constexpr std::string_view FULLSCREEN_DISMISS = "dismissFullScreen";
    static constexpr std::string_view BROWSER_WILL_APPEAR = "browserWillAppear";
    static constexpr std::string_view BROWSER_DID_APPEAR = "browserDidAppear";
    static constexpr std::string_view BROWSER_WILL_CLOSE = "browserWillClose";
    static constexpr std::string_view BROWSER_DID_CLOSE = "browserDidClose";
    static constexpr std::string_view BROWSER_SHARE = "browserShare";

    virtual void setupBanner(const std::string& key, int kind, bool expressMode) = 0;
    virtual void setupInterstitial(const std::string& key, bool video) = 0;
    virtual void setOrigin(int x, int y) = 0;
    virtual void setHidden(bool hidden) = 0;
    virtual bool isIpad() = 0;
    virtual void showInterstitial(const std::string& key, bool video, bool wait) = 0;

    static std::shared_ptr<MogoIosBridge> create(const std::shared_ptr<Runtime>& runtime);
};

// The AdsMogo Android banner object.
class MogoAndroidBanner : public EventDispatcher {
  public:
    // Placements: top left, top centre, top right, bottom left, bottom centre, bottom right.
    enum class Placement { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight };
    static constexpr std::string_view REQUEST = "request";
    static constexpr std::string_view RECEIVE = "receive";
    static constexpr std::string_view REAL_CLICK = "realClick";
    static constexpr std::string_view FAILED_RECEIVE = "failedReceive";
    static constexpr std::string_view CLOSE_DIALOG = "closeMogoDialog";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CLICK = "click";

    virtual void place(Placement placement, int margin) = 0;
    virtual void hide() = 0;

    static std::shared_ptr<MogoAndroidBanner> create(const std::shared_ptr<Runtime>& runtime,
                                                     const std::string& key);
};

// The AdsMogo Android interstitial object.
class MogoAndroidInterstitial : public EventDispatcher {
  public:
    static constexpr std::string_view SHOWN = "interstitialShown";
    static constexpr std::string_view CLOSED = "interstitialClosed";

    virtual void show(bool wait) = 0;

    static std::shared_ptr<MogoAndroidInterstitial> create(const std::shared_ptr<Runtime>& runtime,
                                                           const std::string& key);
};

}  // namespace rt
