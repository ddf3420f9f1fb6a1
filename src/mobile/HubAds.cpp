/*
 * Sends ad calls to whichever back-end is named in one shared string, which the rotation and
 * AdsMogo parts also hold. Starting a back-end writes its name there and makes its bridge; hiding,
 * restoring and the edge calculations then read the name to pick the bridge to act on. Bridges
 * stay null until their start has run, so calls to them are guarded. The edge methods must run
 * before a multi-network start, because for that back-end they leave alignment flags behind
 * instead of returning a coordinate. What the ad bridges answer ends up in the log console.
 */
#include "mobile/HubAds.h"

#include <cmath>
#include <exception>

#include "Runtime.h"
#include "base/Log.h"
#include "display/ArtSource.h"
#include "display/Container.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "mobile/AdRotationFront.h"
#include "mobile/DeviceProfile.h"
#include "mobile/HubLogConsole.h"
#include "mobile/HubPlatform.h"
#include "mobile/MogoAds.h"
#include "mobile/SYS.h"

namespace mobile {

namespace {

std::string_view boolText(bool v) {
    return v ? "true" : "false";
}

// A configured id of digits as the number the bridge takes; not-a-number when it is none.
double number(const std::string& digits) {
    try {
        // std::stod stops at the first character it can't use, so the count of characters read is
        // compared with the length: "123" gives 123, while "12a" reads two of three and gives
        // not-a-number. Empty text makes std::stod throw and ends the same way.
        std::size_t used = 0;
        const double v = std::stod(digits, &used);
        return used == digits.size() ? v : std::nan("");
    } catch (const std::exception&) {
        return std::nan("");
    }
}

}  // namespace

// Members are initialised in the order the header declares them, so active_ must stay declared
// before rotation_ and mogo_, which are built from it. All three then share one string, and a name
// written here is seen by both parts at once.
HubAds::HubAds(std::shared_ptr<DeviceProfile> device, std::shared_ptr<HubLogConsole> console)
    : device_(std::move(device)),
      console_(std::move(console)),
      active_(std::make_shared<std::string>(adbackend::ANDROID_ASSEMBLE)),
      rotation_(std::make_shared<AdRotationFront>(active_)),
      mogo_(std::make_shared<MogoAds>(device_, console_, active_)) {}

// ---- Banner edges ----------------------------------------------------------------------------

double HubAds::setToBottom() {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    device_->detectDevice();
    if (!device_->isForAndroid()) {
        device_->processIosScreen();
        const bool ipad = device_->deviceType() == "iPad";
        if (ipad)
            console_->log("setToBottom ipad _landscapeMode" +
                          std::string(boolText(device_->landscapeMode())));
        return device_->iosBannerPlace(ipad).bottom;
    }
    // A reference to the shared string, not a copy; the name decides which form the answer takes.
    const std::string& active = *active_;
    game::debugLog("Ad_platform------ " + active);
    if (active == adbackend::ADER) {
        console_->log("TYPE_ADER setToBottom");
        return 10000;
    }
    // Relies on the banner height worked out by initAdmob, which is 0 until then. A 1280-high
    // screen with a 100-high banner gives 1180.
    if (active == adbackend::ADMOB) return std::floor(device_->screenHeight() - bannerHeight_);
    // This back-end is placed by flags, not by a coordinate. The not-a-number returned below is
    // meant to be passed on as y to startMultiNet, where it fails the test for 0 and so leaves
    // this flag standing.
    if (active == adbackend::ANDROID_ASSEMBLE) multiNetAlignY_ = 2;
    return none;
}

double HubAds::setToRight() {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    device_->detectDevice();
    if (!device_->isForAndroid()) {
        device_->processIosScreen();
        return device_->iosBannerPlace(device_->deviceType() == "iPad").right;
    }
    const std::string& active = *active_;
    game::debugLog("setToRight() Ad_platform " + active);
    if (active == adbackend::ADER) return device_->androidW() - 320;
    if (active == adbackend::ADMOB) return std::floor(device_->screenWidth() - bannerWidth_);
    // The horizontal twin of the flag in setToBottom: kept for multiNetAlignment, while the
    // returned not-a-number keeps startMultiNet from replacing it with 16.
    if (active == adbackend::ANDROID_ASSEMBLE) multiNetAlignX_ = 32;
    return none;
}

// ---- Hiding and restoring --------------------------------------------------------------------

void HubAds::hideAd() {
    if (device_->isWindows()) return;
    // The overlay goes first and whatever the back-end is, since it belongs to the hub and not to
    // a bridge.
    if (overlay_ && overlay_->visible()) overlay_->setVisible(false);
    const std::string& p = *active_;
    // The same name can stand for different bridges on the two systems, as AdMob does, so the
    // system is settled before the name. A name without a branch here changes nothing.
    if (device_->androidFlag()) {
        if (p == adbackend::ANDROID_ASSEMBLE) {
            if (multiNet_) multiNet_->hideBanner();
        } else if (p == adbackend::ADMOB) {
            if (admobAndroid_) admobAndroid_->deactivate();
        } else if (p == adbackend::ADSMOGO) {
            mogo_->hideAndroidBanner();
        } else if (p == adbackend::PELLAM) {
            rotation_->hideBanner();
        }
    } else {
        if (p == adbackend::IAD) {
            // setIAdBannerVisible checks the bridge too, but logs before it does; testing here
            // keeps the console line from being replaced when there is no iAd.
            if (iAd_) setIAdBannerVisible(false);
        } else if (p == adbackend::ADMOB) {
            if (admobIos_) admobIos_->hide();
        } else if (p == adbackend::ADSMOGO) {
            mogo_->hideIosBanner();
        }
    }
}

// Passing false leaves an overlay that is already visible as it is; it does not hide it.
void HubAds::restoreAd(bool showOverlay) {
    if (device_->isWindows()) return;
    game::debugLog("==============AneGlobal.getIns().restoreAd()");
    wantsOverlay_ = showOverlay;
    const std::string& p = *active_;
    if (device_->androidFlag()) {
        if (p == adbackend::ANDROID_ASSEMBLE) {
            if (multiNet_) multiNet_->showBanner();
        } else if (p == adbackend::ADMOB) {
            if (admobAndroid_) admobAndroid_->restore();
        }
    } else {
        if (p == adbackend::IAD) {
            if (iAd_) setIAdBannerVisible(true);
        } else if (p == adbackend::ADMOB) {
            if (admobIos_) admobIos_->show();
        } else if (p == adbackend::ADSMOGO) {
            mogo_->showIosBanner();
        }
    }
    if (showOverlay) {
        // The parameter hides the method of the same name, so this-> is needed to reach the
        // method.
        this->showOverlay();
        console_->log("restore admob block");
    }
    game::debugLog("==============AneGlobal.getIns().restoreAd()===============end");
}

// ---- The multi-network bridge ----------------------------------------------------------------

int HubAds::multiNetAlignment() const {
    // Converting not-a-number to int is undefined behaviour, so unset flags are replaced before
    // the cast. Right and bottom give 32 | 2 = 34, left and top 16 | 1 = 17.
    const int x = std::isnan(multiNetAlignX_) ? 0 : static_cast<int>(multiNetAlignX_);
    const int y = std::isnan(multiNetAlignY_) ? 0 : static_cast<int>(multiNetAlignY_);
    return x | y;
}

// Here x and y are not positions: 0 asks for the left or top edge, and other values leave the flag
// as it was. After setToRight, passing its not-a-number as x and 0 as y gives 32 | 1 = 33. Flags
// outlive the call, so a later start inherits them unless it passes 0.
void HubAds::startMultiNet(double x, double y, std::string_view market,
                           std::optional<std::string> id, std::string_view interstitialNetwork) {
    device_->detectDevice();
    *active_ = adbackend::ANDROID_ASSEMBLE;
    market_ = std::string(market);
    // The configured id stands in just for the "en" and "cn" markets; with another market and no
    // id, the id becomes empty.
    if (!id && (market == "en" || market == "cn")) id = SYS::settings().multinetInmobiAppId;
    multiNetId_ = id.value_or("");
    // Reads the members when called, so the two log lines show the flags before and after the zero
    // checks.
    const auto flags = [this] {
        return "--- 32 2 " + rt::formatNumber(multiNetAlignX_) + " " +
               rt::formatNumber(multiNetAlignY_);
    };
    game::debugLog(flags());
    if (x == 0) multiNetAlignX_ = 16;
    if (y == 0) multiNetAlignY_ = 1;
    game::debugLog(flags());
    game::debugLog("Android_Assemble_Ad_ID -_-||| " + multiNetId_);
    // A bridge left from an earlier start gets its banner back even if the hold-back below ends
    // this call.
    if (multiNet_) multiNet_->showBanner();
    // When AdsMogo holds this back-end back, no network is loaded, but the name, id and flags set
    // above stay in place for a later loadMultiNet.
    if (mogo_->holdsBack()) {
        game::debugLog(mogo_->holdBackMessage());
        return;
    }
    loadMultiNet("Inmobi", interstitialNetwork);
}

void HubAds::loadMultiNet(std::string_view type, std::string_view interstitialNetwork) {
    // An earlier load leaves the console frozen, and a frozen console drops messages, so it is
    // released before the type is logged.
    console_->setFrozen(false);
    bool made = true;
    rt::AdNetworkSettings settings;
    if (type == "Inmobi") {
        console_->log("type-Inmobi");
        settings.network = "inmobi";
        settings.id = multiNetId_;
    } else if (type == "Admob") {
        console_->log("type-Admob");
        multiNetId_ = SYS::settings().multinetAdmobPublisherId;
        settings.network = "admob";
        settings.id = multiNetId_;
    } else if (type == "Smaato") {
        console_->log("type-Smaato");
        settings.network = "smaato";
        // An id that is not wholly numeric reaches the bridge as not-a-number instead of throwing
        // here.
        settings.publisherId = number(SYS::settings().smaatoPublisherId);
        settings.adSpaceId = number(SYS::settings().smaatoAdSpaceId);
    } else {
        // An unknown type makes no network and leaves the console unfrozen. A bridge from an
        // earlier load stays in use and can still show the interstitial below.
        made = false;
    }
    if (made) {
        settings.allowLocation = true;
        settings.testMode = device_->testMode();
        // The flags are read once, at this point, so setToRight and setToBottom affect a network
        // only when called before it is loaded.
        settings.alignment = multiNetAlignment();
        networkSettings_ = settings;
        network_ = rt::AdNetwork::create(publishedRuntime(), settings);
        console_->setFrozen(true);
        // Held weakly, so that a listener living on in the network does not keep the console
        // alive.
        std::weak_ptr<HubLogConsole> console = console_;
        network_->addEventListener(
            rt::AdNetwork::LOADED,
            [console](rt::Event&) {
                if (auto c = console.lock()) c->log("AD_LOADED");
            },
            weak_from_this());
        network_->addEventListener(
            rt::AdNetwork::ERROR,
            [console](rt::Event& e) {
                auto c = console.lock();
                if (!c) return;
                c->log("AD_ERROR");
                // An event that carries no error text is logged by its type name instead.
                auto* err = dynamic_cast<rt::AdErrorEvent*>(&e);
                c->log(err ? err->text : std::string(e.type()));
            },
            weak_from_this());
        network_->addEventListener(
            rt::AdNetwork::NO_AD,
            [console](rt::Event&) {
                if (auto c = console.lock()) c->log("NO_AD");
            },
            weak_from_this());
        // A new bridge replaces the old one on each successful load and must be given its network
        // before the interstitial is requested.
        multiNet_ = rt::MultiNetBridge::create(publishedRuntime());
        multiNet_->setNetwork(network_);
    }
    game::debugLog("interAd -_-||| " + std::string(interstitialNetwork));
    if (interstitialNetwork != "ader" && multiNet_) multiNet_->showInterstitial();
}

// ---- iAd -------------------------------------------------------------------------------------

void HubAds::initIAd() {
    *active_ = adbackend::IAD;
    device_->setFullScreen();
    device_->processIosScreen();
    // hideAd and restoreAd handle iAd in their iOS branch alone, so the Android flag has to be off
    // for them to reach it.
    device_->setAndroidFlag(false);
    auto rt = publishedRuntime();
    // Leaving here, or after a failed create below, keeps iAd_ null; the banner and interstitial
    // methods then do nothing beyond their log lines.
    if (!rt::IAdBridge::isSupported(rt)) {
        console_->log("iAd is not supported on this platform.");
        return;
    }
    console_->log("initializing iAd...");
    try {
        iAd_ = rt::IAdBridge::create(rt);
    } catch (const std::exception& e) {
        console_->log("ERROR:" + std::string(e.what()));
        return;
    }
    console_->log("iAd is initialized.");
    console_->log("Checking os level support...");
    if (!iAd_->isAvailable()) {
        console_->log("this ios version doesn't have iAd extension.");
        return;
    }
    console_->log("iAd is ready.");
    // The hub owns the bridge, so a strong pointer in its listeners would form a cycle and neither
    // would be freed.
    std::weak_ptr<HubAds> self = weak_from_this();
    // One handler serves all these kinds. A new kind needs an entry here and a branch in
    // onIAdEvent, which stays silent on types it doesn't know.
    for (auto kind : {rt::IAdBridge::BANNER_ACTION_BEGIN, rt::IAdBridge::BANNER_ACTION_END,
                      rt::IAdBridge::BANNER_LOADED, rt::IAdBridge::BANNER_FAILED,
                      rt::IAdBridge::INTER_ACTION_BEGIN, rt::IAdBridge::INTER_ACTION_END,
                      rt::IAdBridge::INTER_LOADED, rt::IAdBridge::INTER_UNLOADED,
                      rt::IAdBridge::INTER_FAILED}) {
        iAd_->addEventListener(
            kind,
            [self](rt::Event& e) {
                if (auto ads = self.lock()) ads->onIAdEvent(e);
            },
            self);
    }
}

void HubAds::onIAdEvent(rt::Event& e) {
    // If the event is not an IAdEvent, the defaults stand in: not leaving, code 0 and empty text.
    // A failure with code 3 and text "x" logs "code=3,msg=x" after its prefix.
    auto* a = dynamic_cast<rt::IAdEvent*>(&e);
    const bool leave = a && a->willLeave;
    const std::string code = a ? std::to_string(a->code) : "0";
    const std::string text = a ? a->text : "";
    const std::string& t = e.type();
    auto& c = *console_;
    if (t == rt::IAdBridge::BANNER_ACTION_BEGIN)
        c.log("banner action begin, will leave?" + std::string(boolText(leave)));
    else if (t == rt::IAdBridge::BANNER_ACTION_END)
        c.log("banner action end.");
    else if (t == rt::IAdBridge::BANNER_LOADED)
        c.log("banner ad loaded.");
    else if (t == rt::IAdBridge::BANNER_FAILED)
        c.log("banner ad failed, code=" + code + ",msg=" + text);
    else if (t == rt::IAdBridge::INTER_ACTION_BEGIN)
        c.log("interstitial action begin, will leave?" + std::string(boolText(leave)));
    else if (t == rt::IAdBridge::INTER_ACTION_END)
        c.log("interstitial action end.");
    else if (t == rt::IAdBridge::INTER_LOADED)
        c.log("interstitial loaded.");
    else if (t == rt::IAdBridge::INTER_UNLOADED)
        c.log("interstitial unloaded.");
    else if (t == rt::IAdBridge::INTER_FAILED)
        c.log("interstitial failed, code=" + code + ",msg=" + text);
}

void HubAds::showIAdBanner(bool top) {
    if (!iAdTried_) {
        // Set before the attempt, so a set-up that fails is not repeated by the next call.
        iAdTried_ = true;
        initIAd();
    }
    if (iAd_) iAd_->createBanner(top, device_->landscapeMode());
}

void HubAds::setIAdBannerVisible(bool visible) {
    console_->log(visible ? "set visibility on." : "set visibility off.");
    if (iAd_) iAd_->setBannerVisibility(visible, true);
}

void HubAds::destroyIAdBanner() {
    console_->log("destroying banner.");
    if (iAd_) iAd_->destroyBanner();
}

// Doesn't set iAd up by itself: until showIAdBanner has led to a bridge, the log line is the whole
// effect.
void HubAds::showIAdInterstitial() {
    console_->log("showing interstitial...");
    if (iAd_) iAd_->showInterstitial();
}

// ---- Native AdMob ----------------------------------------------------------------------------

void HubAds::initAdmob(std::optional<std::string> unitId, double x, double y) {
    device_->setFullScreen();
    *active_ = adbackend::ADMOB;
    // Without a unit id the configured test id for the system is used, and the starred lines make
    // that stand out in the debug log.
    if (!unitId) {
        game::debugLog(std::string(58, '*'));
        game::debugLog("缺少adID，将使用缺省值做测试用");
        game::debugLog(std::string(75, '*'));
        unitId = device_->isForAndroid() ? SYS::settings().admobTestIdAndroid
                                         : SYS::settings().admobTestIdIos;
    }
    // Density is 1 at 160 dpi, and the Android banner of 320 by 50 grows with it. At 320 dpi it is
    // 2, giving 640 by 100; at 213 dpi it is 1.33125, giving 426 by 66 after truncation.
    device_->setScreenDensity(device_->dpi() / 160.0);
    const double density = device_->screenDensity();
    const double w = device_->screenWidth(), h = device_->screenHeight();
    if (device_->androidFlag()) {
        bannerWidth_ = static_cast<int>(std::trunc(320 * density));
        bannerHeight_ = static_cast<int>(std::trunc(50 * density));
        // Not-a-number centres the banner: on a 1080-wide screen a 640-wide banner starts at (1080
        // - 640) / 2 = 220. The same rule on y puts it halfway down.
        if (std::isnan(x)) x = (w - bannerWidth_) / 2;
        if (std::isnan(y)) y = (h - bannerHeight_) / 2;
        admobAndroid_ = rt::AdMobAndroidBridge::create(publishedRuntime());
        admobAndroid_->setUnitId(*unitId);
        // The bridge takes the opposite of test mode, unlike the iOS one, which takes the flag as
        // it is.
        admobAndroid_->setAdMode(!device_->testMode());
        admobAndroid_->setup(x, y, bannerWidth_, bannerHeight_);
    } else {
        device_->processIosScreen();
        admobIos_ = rt::AdMobIosBridge::create(publishedRuntime(), *unitId, device_->testMode());
        // A 640 by 960 screen has 614400 pixels and still gets 320 by 50; 768 by 1024 has 786432
        // and gets 728 by 90. The position is left to showAdmob.
        const bool small = w * h < 614401;
        bannerWidth_ = small ? 320 : 728;
        bannerHeight_ = small ? 50 : 90;
        admobIos_->setSize(bannerWidth_, bannerHeight_);
    }
}

// Needs initAdmob first, for the bridge and the banner size. A first run places the banner; later
// runs go through restoreAd, which ignores x and y and acts on the back-end active at that moment.
void HubAds::showAdmob(bool showOverlay, double x, double y, bool firstRun) {
    wantsOverlay_ = showOverlay;
    firstRun_ = firstRun;
    if (!firstRun) {
        restoreAd(showOverlay);
        return;
    }
    if (device_->androidFlag()) {
        const double w = device_->screenWidth(), h = device_->screenHeight();
        if (std::isnan(x)) x = (w - bannerWidth_) / 2;
        if (std::isnan(y)) y = (h - bannerHeight_) / 2;
        if (admobAndroid_) admobAndroid_->show(x, y, bannerWidth_, bannerHeight_);
    } else if (admobIos_) {
        auto [originX, originY] = device_->iosBannerOrigin(x, y);
        admobIos_->setPosition(originX, originY);
        admobIos_->show();
    }
    if (showOverlay) this->showOverlay();
}

// ---- The tap-to-close overlay ----------------------------------------------------------------

void HubAds::showOverlay() {
    auto stage = publishedStage();
    // The overlay is built once and reused, so its size and language stay those of the first
    // showing.
    if (overlay_) {
        overlay_->setVisible(true);
        return;
    }
    // Nothing has been stored yet, so a call made before the stage is published leaves the next
    // one free to build the overlay.
    if (!stage) return;
    overlay_ = std::make_shared<rt::Container>();
    overlay_->setName("admobBlock");
    // Covers the whole stage, so that a tap anywhere lands on the overlay.
    overlay_->addChild(std::make_shared<rt::Shape>(std::make_shared<rt::RectArt>(
        rt::Rect{0, 0, stage->stageWidth(), stage->stageHeight()}, 0xb3000000)));
    const std::string lang = device_->getSysLang(false);
    std::string text = "Tap the screen to close Ad";
    if (lang == "zh-CN")
        text = "轻触屏幕关闭广告";
    else if (lang == "zh-TW")
        text = "輕觸螢幕關閉廣告";
    overlayText_ = std::make_shared<rt::TextField>();
    rt::TextFormat format;
    format.size = 30;
    format.color = 0xffffffff;
    overlayText_->setFormat(format);
    overlayText_->setFieldSize(1200, 40);
    overlayText_->setX(50);
    overlayText_->setY(50);
    overlayText_->setText(text);
    overlay_->addChild(overlayText_);
    // The text takes no clicks of its own, so a tap on it counts as a tap on the overlay.
    overlay_->setMouseChildren(false);
    stage->addChild(overlay_);
    if (auto rt = publishedRuntime()) rt->trace().write("overlay", "show", {text});
    // The stage holds the overlay as well, so a strong pointer in the listener could keep the hub
    // alive after its owners let go.
    std::weak_ptr<HubAds> self = weak_from_this();
    overlay_->addEventListener(
        rt::Event::CLICK,
        [self](rt::Event&) {
            if (auto ads = self.lock()) ads->removeOverlay();
        },
        self);
}

void HubAds::removeOverlay() {
    // Hidden here as well because hideAd returns at once on the desktop. The object is kept for
    // showOverlay to reuse.
    if (overlay_) overlay_->setVisible(false);
    hideAd();
    game::debugLog("removeAdmobBlock");
}

}  // namespace mobile
