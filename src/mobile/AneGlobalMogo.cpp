/*
 * Runs the AdsMogo banners and interstitials on iOS and Android, with a date gate and a timed
 * banner toggle. On iOS, MoGo_iOS stores the settings and a reachability monitor does the rest:
 * each report goes through checkHTTP to relay_mogo_ios, which builds the ad view on the first
 * online report and merely shows the banner on later ones. On Android, MoGo_Android creates its
 * views directly. should_Hide_MoGo_Banner carries a hide request over to the next received banner,
 * and _delay_AD, set by show_ad_at, holds back the interstitial of the iOS start, so the gate has
 * to be set beforehand.
 */
#include <cmath>
#include <stdexcept>

#include "Runtime.h"
#include "base/Log.h"
#include "mobile/AneGlobal.h"
#include "mobile/SYS.h"

namespace mobile {

namespace {

// Gives month and day a fixed width, 7 becoming "07" and 12 staying "12", so that joined dates
// compare correctly as numbers.
std::string twoDigits(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

std::string_view boolText(bool v) {
    return v ? "true" : "false";
}

}  // namespace

// ---- The date gate ---------------------------------------------------------------------------

void AneGlobal::show_ad_at(int year, int month, int date) {
    // All three checks come before the first assignment, so a rejected date leaves the earlier
    // gate intact. The day is checked against 31 whatever the month.
    if (year < 2014) throw std::runtime_error("现在已经是2014年了 (#‵′)凸");
    if (month < 1 || month > 12)
        throw std::runtime_error("月份哪能小于1或者大于12？耍我呢？(#‵′)凸");
    if (date < 1 || date > 31) throw std::runtime_error("日期哪能小于1或者大于31？(#‵′)凸");
    assign_year = std::to_string(year);
    assign_month = twoDigits(month);
    assign_date = twoDigits(date);
    const rt::Date& today = device().date();
    const std::string now =
        std::to_string(today.year) + twoDigits(today.month) + twoDigits(today.day);
    const std::string gate = assign_year + assign_month + assign_date;
    game::debugLog(now);
    game::debugLog(gate);
    // Both sides are year, month and day run together. "20140305" against a gate of "20140401" is
    // smaller, so ads are delayed; on the gate day itself the numbers are equal and nothing is
    // delayed.
    if (std::stol(now) < std::stol(gate)) {
        game::debugLog(now + " < " + gate);
        // Only ever raised here: a later call with a date already reached leaves the flag as it
        // was.
        _delay_AD = true;
    }
}

// Uses the padded texts that show_ad_at stored, so it makes sense only after that call.
std::string AneGlobal::holdBackMessage() const {
    return "##########广告设定了在时间 " + assign_year + "年" + assign_month + "月" + assign_date +
           "日之前不显示###########";
}

// Any other text leaves the quality as it is. "low" takes a different route from the other two,
// through setBestPerformance.
void AneGlobal::displayQuality(std::string_view quality) {
    if (quality == "high")
        setStageQuality("high");
    else if (quality == "medium")
        setStageQuality("medium");
    else if (quality == "low")
        setBestPerformance();
}

// NaN means that the caller gave no coordinate, and the default for the device and orientation
// fills in. On phones in portrait x is fixed whatever was asked: an iPhone 5 with ad_x 50 and ad_y
// NaN yields {0, 259} in portrait but {50, 135} in landscape. An iPad honours both given values.
std::pair<double, double> AneGlobal::iosBannerOrigin(double ad_x, double ad_y) {
    double x = 0, y = 0;
    bool xAlways = false;
    if (isIpad()) {
        x = _landscapeMode ? 148 : 20;
        y = _landscapeMode ? 339 : 467;
    } else if (isIphone5()) {
        x = _landscapeMode ? 124 : 0;
        y = _landscapeMode ? 135 : 259;
        xAlways = !_landscapeMode;
    } else {
        x = _landscapeMode ? 80 : 0;
        y = _landscapeMode ? 135 : 215;
        xAlways = !_landscapeMode;
    }
    return {xAlways || std::isnan(ad_x) ? x : ad_x, std::isnan(ad_y) ? y : ad_y};
}

// ---- The iOS start ---------------------------------------------------------------------------

void AneGlobal::MoGo_iOS(std::string_view displayQualityText, bool showAdBlock, double ad_x,
                         double ad_y, std::string_view market, std::optional<std::string> iPhoneID,
                         std::optional<std::string> iPadID, bool showBanner) {
    (void)showAdBlock;  // the AdsMogo path has no overlay
    displayQuality(displayQualityText);
    // A hide request left over from an earlier start must not hide the first banner of this one.
    should_Hide_MoGo_Banner = false;
    if (isWindows()) return;
    log("MoGo_iOS");
    checkInternet();
    // The stored keys apply only when neither id was given. Passing just an iPhone id leaves the
    // iPad id empty, and so does an unknown market for both.
    if (!iPhoneID && !iPadID) {
        const auto& ads = SYS::settings();
        if (market == "en") {
            iPhoneID = ads.mogoEnIphoneKey;
            iPadID = ads.mogoEnIpadKey;
        } else if (market == "cn") {
            iPhoneID = ads.mogoCnIphoneKey;
            iPadID = ads.mogoCnIpadKey;
        }
    }
    Ad_platform = TYPE_ADSMOGO;
    setFullScreen();
    process_iOS_screen();
    auto [x, y] = iosBannerOrigin(ad_x, ad_y);
    _ad_x = x;
    _ad_y = y;
    _iPhoneID = iPhoneID.value_or("");
    _iPadID = iPadID.value_or("");
    _showBanner = showBanner;
    log("relay_mogo_ios");
}

void AneGlobal::checkInternet() {
    monitor = rt::ReachabilityMonitor::create(runtime(), SYS::settings().probeAddress);
    // Keeps earlier monitors alive after monitor is replaced, so their listeners can still lock
    // them and report.
    _monitors.push_back(monitor);
    std::weak_ptr<AneGlobal> self = weak_from_this();
    // Weak, because this listener is stored on the monitor itself and would otherwise keep it
    // alive.
    std::weak_ptr<rt::ReachabilityMonitor> from = monitor;
    monitor->addEventListener(
        rt::ReachabilityMonitor::STATUS,
        [self, from](rt::Event&) {
            auto hub = self.lock();
            auto m = from.lock();
            if (!hub || !m) return;
            // Each report carries its own monitor's availability.
            hub->monitor = m;
            hub->checkHTTP();
        },
        self);
    // Started last, so the listener is already in place for the first report.
    monitor->start();
}

void AneGlobal::checkHTTP() {
    // Having no monitor counts as being offline. The relay is called either way and stops by
    // itself when there is no connection.
    internet_available = monitor && monitor->available();
    game::debugLog(internet_available ? "Internet is available"
                                      : "No internet connection available");
    log("internet_available  checkHTTP " + std::string(boolText(internet_available)));
    relay_mogo_ios();
}

void AneGlobal::relay_mogo_ios() {
    log("relay_mogo_ios function");
    if (!internet_available) return;
    log("internet_available  relay_mogo_ios true");
    // A connection that drops and returns brings a second online report; it must not build a
    // second view.
    if (adsMoGoView) {
        show_MoGo_iOS_Banner();
        return;
    }
    adsMoGoView = rt::MogoIosBridge::create(runtime());
    MoGo_iOS_banner_initlized = true;
    // The phone is recognised by _devicetype, the iPad by asking the view. On a device that is
    // neither, the view exists and is listened to but no ad is set up.
    if (_devicetype == "iPhone") {
        // Switching the banner off affects the banner alone; the interstitial is still set up.
        if (_showBanner)
            adsMoGoView->setupBanner(_iPhoneID, rt::MogoIosBridge::BANNER_NORMAL, false);
        adsMoGoView->setupInterstitial(_iPhoneID, false);
    } else if (adsMoGoView->isIpad()) {
        if (_showBanner) adsMoGoView->setupBanner(_iPadID, rt::MogoIosBridge::BANNER_LARGE, false);
        adsMoGoView->setupInterstitial(_iPadID, false);
    }
    std::weak_ptr<AneGlobal> self = weak_from_this();
    // One handler takes every kind listed and singles out RECEIVED by its type.
    for (auto kind : {rt::MogoIosBridge::REQUEST_START, rt::MogoIosBridge::RECEIVED,
                      rt::MogoIosBridge::FAILED, rt::MogoIosBridge::CLICKED,
                      rt::MogoIosBridge::CLOSED, rt::MogoIosBridge::FULLSCREEN_PRESENT,
                      rt::MogoIosBridge::FULLSCREEN_DISMISS, rt::MogoIosBridge::BROWSER_WILL_APPEAR,
                      rt::MogoIosBridge::BROWSER_DID_APPEAR, rt::MogoIosBridge::BROWSER_WILL_CLOSE,
                      rt::MogoIosBridge::BROWSER_DID_CLOSE, rt::MogoIosBridge::BROWSER_SHARE}) {
        adsMoGoView->addEventListener(
            kind,
            [self](rt::Event& e) {
                if (auto hub = self.lock()) hub->mogo_ios_event(e);
            },
            self);
    }
    log("start mogo banner----------------");
    show_MoGo_iOS_Banner();
    // The date gate stops only the interstitial; the banner has already been shown.
    if (_delay_AD) return;
    show_MoGo_iOS_inter();
}

void AneGlobal::mogo_ios_event(rt::Event& e) {
    if (e.type() == rt::MogoIosBridge::RECEIVED) {
        if (!_showBanner || !adsMoGoView) return;
        // The position is applied anew with each received banner. The casts cut off fractions, so
        // 20.9 becomes 20.
        adsMoGoView->setOrigin(static_cast<int>(_ad_x), static_cast<int>(_ad_y));
        // A hide requested before the banner arrived takes effect now and is used up, so the next
        // banner is not hidden by it.
        if (should_Hide_MoGo_Banner) {
            hide_MoGo_iOS_Banner();
            should_Hide_MoGo_Banner = false;
        }
        return;
    }
    // An event that is not a MogoEvent is logged by its type alone, with empty level and result.
    auto* m = dynamic_cast<rt::MogoEvent*>(&e);
    log((m ? m->level : std::string()) + std::string(e.type()) + (m ? m->result : std::string()));
}

void AneGlobal::show_MoGo_iOS_Banner() {
    if (adsMoGoView) adsMoGoView->setHidden(false);
}

void AneGlobal::hide_MoGo_iOS_Banner() {
    if (adsMoGoView) adsMoGoView->setHidden(true);
}

// ---- The interstitial frequency --------------------------------------------------------------

void AneGlobal::show_MoGo_iOS_inter(unsigned freque) {
    // Counts calls and lets one in freque through: with 3, the first two return and the third
    // resets the count and goes on. The match is by equality, so freque should stay the same
    // between calls.
    ++iOS_inter_show_count;
    if (iOS_inter_show_count != freque) return;
    iOS_inter_show_count = 0;
    // The count has been reset by now, so a turn that finds no view is spent.
    if (!adsMoGoView) return;
    // Chosen now but read from the member when the delayed call runs. If neither case applies, the
    // former id stays.
    if (_devicetype == "iPhone")
        mogo_ios_inter_mogoID = _iPhoneID;
    else if (adsMoGoView->isIpad())
        mogo_ios_inter_mogoID = _iPadID;
    auto rt = runtime();
    if (!rt) return;
    std::weak_ptr<AneGlobal> self = weak_from_this();
    rt->scheduler().callLater(
        2000,
        [self] {
            if (auto hub = self.lock()) hub->mogo_ios_inter_timer_fun();
        },
        self);
}

void AneGlobal::mogo_ios_inter_timer_fun() {
    // Tested again because this runs some time after the request.
    if (adsMoGoView) adsMoGoView->showInterstitial(mogo_ios_inter_mogoID, false, true);
}

// ---- Hide, restore and the timed toggle ------------------------------------------------------

void AneGlobal::hide_MoGo_Banner() {
    // Raised even when no view exists yet, so that a banner still loading is hidden on arrival. On
    // Windows the flag is all that changes.
    should_Hide_MoGo_Banner = true;
    if (isWindows()) return;
    if (isForAndroid()) {
        if (mogo_Android_View) hide_Mogo_Android_Banner();
    } else {
        hide_MoGo_iOS_Banner();
    }
}

void AneGlobal::restore_MoGo_iOS_Banner() {
    // Without this, a pending hide request would hide the next received banner again.
    should_Hide_MoGo_Banner = false;
    show_MoGo_iOS_Banner();
}

void AneGlobal::hide_Mogo_Android_Banner() {
    if (mogo_Android_View) mogo_Android_View->hide();
}

void AneGlobal::AutoToggleBanner(unsigned interval) {
    auto rt = runtime();
    if (!rt) return;
    // Multiplying by a double keeps a large interval from overflowing unsigned arithmetic; 15
    // gives 15000.
    bannerTimer = rt::Timer::create(rt->schedulerPtr(), interval * 1000.0, 0);
    // Earlier timers stay owned when bannerTimer is replaced. Their ticks and those of the new
    // timer advance the same bannerToggle.
    _bannerTimers.push_back(bannerTimer);
    std::weak_ptr<AneGlobal> self = weak_from_this();
    bannerTimer->addEventListener(
        rt::Event::TIMER,
        [self](rt::Event&) {
            if (auto hub = self.lock()) hub->ToggleBanner();
        },
        self);
    bannerTimer->start();
}

void AneGlobal::ToggleBanner() {
    ++bannerToggle;
    // Counting from 0, ticks one to three hide the banner and the fourth restores it, so it is
    // visible for one interval in four. The reset comes before the log, which therefore prints 0
    // for a restore.
    if (bannerToggle == 4) {
        bannerToggle = 0;
        game::debugLog(std::to_string(bannerToggle) + " restore_MoGo_iOS_Banner();");
        restore_MoGo_iOS_Banner();
    } else {
        game::debugLog(std::to_string(bannerToggle) + " hide_MoGo_Banner();");
        hide_MoGo_Banner();
    }
}

// ---- The Android start -----------------------------------------------------------------------

void AneGlobal::MoGo_Android(std::string_view displayQualityText, bool showAdBlock, int position,
                             std::string_view market, std::optional<std::string> mogoID,
                             bool showBanner) {
    (void)showAdBlock;  // the AdsMogo path has no overlay
    displayQuality(displayQualityText);
    should_Hide_MoGo_Banner = false;
    if (isWindows()) return;
    Ad_platform = TYPE_ADSMOGO;
    // Allows one interstitial for this start; show_Mogo_Android_inter clears the flag after
    // showing it.
    MoGo_Android_inter_showOnce = true;
    log("mogo_Android_View...set");
    setFullScreen();
    process_iOS_screen();
    // A given id wins over the stored key, and a market other than these two leaves the key empty.
    if (!mogoID && (market == "en" || market == "cn")) mogoID = SYS::settings().mogoAndroidKey;
    const std::string key = mogoID.value_or("");
    log("before mogo_Android_View...");
    if (showBanner) {
        // The banner is built once. A later start with a different id reuses it with its first
        // key, whereas the interstitial below is created afresh each time.
        if (!mogo_Android_View) {
            mogo_Android_View = rt::MogoAndroidBanner::create(runtime(), key);
            std::weak_ptr<AneGlobal> self = weak_from_this();
            mogo_Android_View->addEventListener(
                rt::MogoAndroidBanner::RECEIVE,
                [self](rt::Event& e) {
                    if (auto hub = self.lock()) hub->mogo_Android_eventMogoView(e);
                },
                self);
            log("after mogo_Android_View...");
        }
        // The range check protects the cast to Placement; a value such as 6 leaves the banner's
        // placement untouched.
        if (position >= 0 && position <= 5)
            mogo_Android_View->place(static_cast<rt::MogoAndroidBanner::Placement>(position), 0);
        MoGo_Android_banner_initlized = true;
    }
    if (_delay_AD) game::debugLog(holdBackMessage());
    mogo_Android_InterView = rt::MogoAndroidInterstitial::create(runtime(), key);
    std::weak_ptr<AneGlobal> self = weak_from_this();
    mogo_Android_InterView->addEventListener(
        rt::MogoAndroidInterstitial::SHOWN,
        [self](rt::Event& e) {
            if (auto hub = self.lock()) hub->mogo_Android_eventFunction(e);
        },
        self);
    game::debugLog("mogo_Android_InterView listener added");
}

void AneGlobal::mogo_Android_eventMogoView(rt::Event& e) {
    if (e.type() != rt::MogoAndroidBanner::RECEIVE) return;
    if (should_Hide_MoGo_Banner) {
        // Carries out a hide request that came before the banner did, then clears it so that it
        // works once.
        hide_Mogo_Android_Banner();
        should_Hide_MoGo_Banner = false;
    }
}

void AneGlobal::mogo_Android_eventFunction(rt::Event&) {}

void AneGlobal::show_Mogo_Android_inter() {
    // Does nothing before MoGo_Android has run or after the one showing it allows.
    if (!MoGo_Android_inter_showOnce || !mogo_Android_InterView) return;
    mogo_Android_InterView->show(true);
    MoGo_Android_inter_showOnce = false;
}

}  // namespace mobile
