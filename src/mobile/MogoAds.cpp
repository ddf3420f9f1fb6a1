/*
 * Runs the AdsMogo banners and interstitials on iOS and Android. On iOS, startIos stores the keys
 * and origin, and a reachability report leads through onReachability to relay, which creates the
 * bridge on the first report with a connection. On Android, startAndroid creates the banner and
 * interstitial directly. Both sides share hidePending_, which remembers a hide request until an ad
 * arrives. Callbacks hold a weak pointer from weak_from_this, so the object must be owned by a
 * shared_ptr. The date gate must be set before relay runs to hold back its first interstitial.
 */
#include "mobile/MogoAds.h"

#include <cmath>
#include <stdexcept>

#include "Runtime.h"
#include "base/Log.h"
#include "mobile/DeviceProfile.h"
#include "mobile/HubLogConsole.h"
#include "mobile/HubPlatform.h"
#include "mobile/SYS.h"

namespace mobile {

namespace {

// Pads to two places: 7 gives "07" and 12 stays "12". Meant for months and days, which are never
// negative.
std::string twoDigits(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

std::string_view boolText(bool v) {
    return v ? "true" : "false";
}

}  // namespace

MogoAds::MogoAds(std::shared_ptr<DeviceProfile> device, std::shared_ptr<HubLogConsole> console,
                 ActiveAdBackEnd active)
    : device_(std::move(device)), console_(std::move(console)), active_(std::move(active)) {}

// ---- The date gate ---------------------------------------------------------------------------

void MogoAds::setDateGate(int year, int month, int day) {
    // All three checks come before the fields are assigned, so a refused date leaves the earlier
    // gate as it was.
    if (year < 2014) throw std::runtime_error("现在已经是2014年了 (#‵′)凸");
    if (month < 1 || month > 12)
        throw std::runtime_error("月份哪能小于1或者大于12？耍我呢？(#‵′)凸");
    if (day < 1 || day > 31) throw std::runtime_error("日期哪能小于1或者大于31？(#‵′)凸");
    gateYear_ = std::to_string(year);
    gateMonth_ = twoDigits(month);
    gateDay_ = twoDigits(day);
    const rt::Date& today = publishedDevice().date();
    // The padding makes number order match calendar order. 1 December 2015 and 1 January 2016 give
    // 20151201 and 20160101; unpadded they would be 2015121 and 201611, the wrong way round.
    const std::string now =
        std::to_string(today.year) + twoDigits(today.month) + twoDigits(today.day);
    const std::string gate = gateYear_ + gateMonth_ + gateDay_;
    game::debugLog(now);
    game::debugLog(gate);
    // The comparison is strict, so on the gate day itself nothing is held back.
    if (std::stol(now) < std::stol(gate)) {
        game::debugLog(now + " < " + gate);
        holdBack_ = true;
    }
}

std::string MogoAds::holdBackMessage() const {
    return "##########广告设定了在时间 " + gateYear_ + "年" + gateMonth_ + "月" + gateDay_ +
           "日之前不显示###########";
}

// ---- The iOS start ---------------------------------------------------------------------------

void MogoAds::startIos(std::string_view displayQuality, double x, double y, std::string_view market,
                       std::optional<std::string> iphoneKey, std::optional<std::string> ipadKey,
                       bool showBanner) {
    // The quality is applied and an old hide request dropped before the Windows exit, so both
    // happen there too.
    device_->applyDisplayQuality(displayQuality);
    hidePending_ = false;
    if (device_->isWindows()) return;
    console_->log("MoGo_iOS");
    checkInternet();
    // The settings are consulted only when both keys are missing. If the caller gives just the
    // iPhone key, the iPad key becomes an empty text below, whatever the market. A market other
    // than "en" or "cn" with no keys leaves both empty.
    if (!iphoneKey && !ipadKey) {
        const auto& ads = SYS::settings();
        if (market == "en") {
            iphoneKey = ads.mogoEnIphoneKey;
            ipadKey = ads.mogoEnIpadKey;
        } else if (market == "cn") {
            iphoneKey = ads.mogoCnIphoneKey;
            ipadKey = ads.mogoCnIpadKey;
        }
    }
    *active_ = adbackend::ADSMOGO;
    device_->setFullScreen();
    device_->processIosScreen();
    auto [originX, originY] = device_->iosBannerOrigin(x, y);
    bannerX_ = originX;
    bannerY_ = originY;
    iphoneKey_ = iphoneKey.value_or("");
    ipadKey_ = ipadKey.value_or("");
    wantsBanner_ = showBanner;
    console_->log("relay_mogo_ios");
}

void MogoAds::checkInternet() {
    monitor_ = rt::ReachabilityMonitor::create(publishedRuntime(), SYS::settings().probeAddress);
    // The list keeps earlier monitors alive when a new start replaces monitor_, so their reports
    // can still arrive.
    monitors_.push_back(monitor_);
    std::weak_ptr<MogoAds> self = weak_from_this();
    // The listener is stored in the monitor itself, so a shared pointer to the monitor here would
    // keep it alive forever.
    std::weak_ptr<rt::ReachabilityMonitor> from = monitor_;
    monitor_->addEventListener(
        rt::ReachabilityMonitor::STATUS,
        [self, from](rt::Event&) {
            auto ads = self.lock();
            auto m = from.lock();
            if (!ads || !m) return;
            // Each report carries its own monitor's availability.
            ads->monitor_ = m;
            ads->onReachability();
        },
        self);
    monitor_->start();
}

// Runs for every report, not just the first, so a start made offline gets its ads once a later
// report finds a connection.
void MogoAds::onReachability() {
    internetAvailable_ = monitor_ && monitor_->available();
    game::debugLog(internetAvailable_ ? "Internet is available"
                                      : "No internet connection available");
    console_->log("internet_available  checkHTTP " + std::string(boolText(internetAvailable_)));
    relay();
}

void MogoAds::relay() {
    console_->log("relay_mogo_ios function");
    if (!internetAvailable_) return;
    console_->log("internet_available  relay_mogo_ios true");
    // Once the bridge exists, a further report only unhides the banner. This keeps the setup and
    // the listeners below from being repeated.
    if (iosBridge_) {
        showIosBanner();
        return;
    }
    iosBridge_ = rt::MogoIosBridge::create(publishedRuntime());
    iosBannerMade_ = true;
    // An iPhone is recognised by device type and an iPad by asking the bridge; on other devices
    // nothing is set up. The interstitial is prepared even when no banner is wanted.
    if (device_->deviceType() == "iPhone") {
        if (wantsBanner_)
            iosBridge_->setupBanner(iphoneKey_, rt::MogoIosBridge::BANNER_NORMAL, false);
        iosBridge_->setupInterstitial(iphoneKey_, false);
    } else if (iosBridge_->isIpad()) {
        if (wantsBanner_) iosBridge_->setupBanner(ipadKey_, rt::MogoIosBridge::BANNER_LARGE, false);
        iosBridge_->setupInterstitial(ipadKey_, false);
    }
    // The bridge is a member of this object, so a shared pointer in its listeners would form an
    // ownership cycle.
    std::weak_ptr<MogoAds> self = weak_from_this();
    for (auto kind : {rt::MogoIosBridge::REQUEST_START, rt::MogoIosBridge::RECEIVED,
                      rt::MogoIosBridge::FAILED, rt::MogoIosBridge::CLICKED,
                      rt::MogoIosBridge::CLOSED, rt::MogoIosBridge::FULLSCREEN_PRESENT,
                      rt::MogoIosBridge::FULLSCREEN_DISMISS, rt::MogoIosBridge::BROWSER_WILL_APPEAR,
                      rt::MogoIosBridge::BROWSER_DID_APPEAR, rt::MogoIosBridge::BROWSER_WILL_CLOSE,
                      rt::MogoIosBridge::BROWSER_DID_CLOSE, rt::MogoIosBridge::BROWSER_SHARE}) {
        iosBridge_->addEventListener(
            kind,
            [self](rt::Event& e) {
                if (auto ads = self.lock()) ads->onIosEvent(e);
            },
            self);
    }
    console_->log("start mogo banner----------------");
    showIosBanner();
    // The date gate stops the first interstitial here, but the banner has already been shown.
    if (holdBack_) return;
    // A frequency of 1 matches on the first call, when the counter goes from 0 to 1.
    showIosInterstitial(1);
}

void MogoAds::onIosEvent(rt::Event& e) {
    if (e.type() == rt::MogoIosBridge::RECEIVED) {
        if (!wantsBanner_ || !iosBridge_) return;
        // The casts drop the fraction, so an x of 12.7 becomes 12. The origin is set again for
        // each received ad.
        iosBridge_->setOrigin(static_cast<int>(bannerX_), static_cast<int>(bannerY_));
        // Carries out a hide requested before the ad arrived. Clearing the flag afterwards means
        // the next received ad does not hide the banner again.
        if (hidePending_) {
            hideIosBanner();
            hidePending_ = false;
        }
        return;
    }
    // The cast gives null for an event that is not a MogoEvent; then only its type is logged.
    auto* m = dynamic_cast<rt::MogoEvent*>(&e);
    console_->log((m ? m->level : std::string()) + std::string(e.type()) +
                  (m ? m->result : std::string()));
}

void MogoAds::showIosBanner() {
    if (iosBridge_) iosBridge_->setHidden(false);
}

void MogoAds::hideIosBanner() {
    if (iosBridge_) iosBridge_->setHidden(true);
}

// ---- The interstitial frequency --------------------------------------------------------------

void MogoAds::showIosInterstitial(unsigned frequency) {
    // With a frequency of 3, the first two calls only count and the third resets the counter and
    // goes on. The reset comes before the bridge check, so a full round is used up even when there
    // is no bridge yet.
    ++iosInterstitialCount_;
    if (iosInterstitialCount_ != frequency) return;
    iosInterstitialCount_ = 0;
    if (!iosBridge_) return;
    if (device_->deviceType() == "iPhone")
        interstitialKey_ = iphoneKey_;
    else if (iosBridge_->isIpad())
        interstitialKey_ = ipadKey_;
    auto rt = publishedRuntime();
    if (!rt) return;
    // The delayed call holds the object weakly, so destroying it during the wait turns the call
    // into a no-op.
    std::weak_ptr<MogoAds> self = weak_from_this();
    rt->scheduler().callLater(
        2000,
        [self] {
            if (auto ads = self.lock()) ads->showPendingIosInterstitial();
        },
        self);
}

void MogoAds::showPendingIosInterstitial() {
    // The key was chosen when the call was scheduled and is read from interstitialKey_ now. The
    // bridge is tested again because time has passed.
    if (iosBridge_) iosBridge_->showInterstitial(interstitialKey_, false, true);
}

// ---- Hide, restore and the timed toggle ------------------------------------------------------

void MogoAds::hideBanner() {
    // Recorded before the platform checks, so a hide requested when no banner exists yet still
    // takes effect on the first received ad.
    hidePending_ = true;
    if (device_->isWindows()) return;
    if (device_->isForAndroid()) {
        if (androidBanner_) hideAndroidBanner();
    } else {
        hideIosBanner();
    }
}

void MogoAds::restoreIosBanner() {
    // Cleared first, or the next received ad would hide the banner that was just restored.
    hidePending_ = false;
    showIosBanner();
}

void MogoAds::hideAndroidBanner() {
    if (androidBanner_) androidBanner_->hide();
}

void MogoAds::autoToggleBanner(unsigned interval) {
    auto rt = publishedRuntime();
    if (!rt) return;
    // The interval is in seconds and the timer takes milliseconds: 30 gives 30000. Multiplying by
    // a double avoids unsigned overflow for large intervals.
    toggleTimer_ = rt::Timer::create(rt->schedulerPtr(), interval * 1000.0, 0);
    // Keeps an earlier timer alive when a second call replaces toggleTimer_. Ticks from both
    // advance the same toggleCount_.
    toggleTimers_.push_back(toggleTimer_);
    std::weak_ptr<MogoAds> self = weak_from_this();
    toggleTimer_->addEventListener(
        rt::Event::TIMER,
        [self](rt::Event&) {
            if (auto ads = self.lock()) ads->toggleTick();
        },
        self);
    toggleTimer_->start();
}

// Works in rounds of four ticks: three hide the banner and the fourth restores it. At an interval
// of 30 seconds the banner is hidden at 30, 60 and 90, restored at 120 and hidden again at 150.
void MogoAds::toggleTick() {
    ++toggleCount_;
    if (toggleCount_ == 4) {
        toggleCount_ = 0;
        game::debugLog(std::to_string(toggleCount_) + " restore_MoGo_iOS_Banner();");
        restoreIosBanner();
    } else {
        game::debugLog(std::to_string(toggleCount_) + " hide_MoGo_Banner();");
        hideBanner();
    }
}

// ---- The Android start -----------------------------------------------------------------------

void MogoAds::startAndroid(std::string_view displayQuality, int position, std::string_view market,
                           std::optional<std::string> key, bool showBanner) {
    device_->applyDisplayQuality(displayQuality);
    hidePending_ = false;
    if (device_->isWindows()) return;
    *active_ = adbackend::ADSMOGO;
    // Every start permits one interstitial; showAndroidInterstitial uses the permission up.
    androidInterstitialAllowed_ = true;
    console_->log("mogo_Android_View...set");
    device_->setFullScreen();
    device_->processIosScreen();
    // Both markets share one Android key. Another market with no key given ends up with an empty
    // one.
    if (!key && (market == "en" || market == "cn")) key = SYS::settings().mogoAndroidKey;
    const std::string appKey = key.value_or("");
    console_->log("before mogo_Android_View...");
    std::weak_ptr<MogoAds> self = weak_from_this();
    if (showBanner) {
        // The banner is created once and reused. A later start can move it, but its key stays the
        // one from the first creation.
        if (!androidBanner_) {
            androidBanner_ = rt::MogoAndroidBanner::create(publishedRuntime(), appKey);
            androidBanner_->addEventListener(
                rt::MogoAndroidBanner::RECEIVE,
                [self](rt::Event& e) {
                    if (auto ads = self.lock()) ads->onAndroidBannerEvent(e);
                },
                self);
            console_->log("after mogo_Android_View...");
        }
        // The range is tested before the cast to the enum. A position outside 0 to 5 leaves the
        // placement as it was.
        if (position >= 0 && position <= 5)
            androidBanner_->place(static_cast<rt::MogoAndroidBanner::Placement>(position), 0);
        androidBannerMade_ = true;
    }
    if (holdBack_) game::debugLog(holdBackMessage());
    // Unlike the banner, the interstitial is created afresh on each start and so takes the new
    // key.
    androidInterstitial_ = rt::MogoAndroidInterstitial::create(publishedRuntime(), appKey);
    // The interstitial's reports change nothing; the listener is the one the bridge expects.
    androidInterstitial_->addEventListener(
        rt::MogoAndroidInterstitial::SHOWN, [](rt::Event&) {}, self);
    game::debugLog("mogo_Android_InterView listener added");
}

void MogoAds::onAndroidBannerEvent(rt::Event& e) {
    if (e.type() != rt::MogoAndroidBanner::RECEIVE) return;
    // The Android counterpart of the pending hide in onIosEvent: it is applied to one received ad
    // and then forgotten.
    if (hidePending_) {
        hideAndroidBanner();
        hidePending_ = false;
    }
}

void MogoAds::showAndroidInterstitial() {
    // Returning here leaves the permission untouched, so a call made before startAndroid does not
    // use up the one showing that the start allows.
    if (!androidInterstitialAllowed_ || !androidInterstitial_) return;
    androidInterstitial_->show(true);
    androidInterstitialAllowed_ = false;
}

}  // namespace mobile
