/*
 * Answers what device the program runs on by asking the published device afresh on each call, and
 * applies stage settings to match. Detection is the central path: it writes the Android flag
 * shared with the hub, then runs the full-screen set-up, which reads that flag. Best-performance
 * and keep-awake choices are stored state that the set-up consults, so they must be made before
 * detection to shape it. Banner placement depends on the orientation last worked out by
 * processIosScreen() or forced by setLandscapeMode().
 */
#include "mobile/DeviceProfile.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Runtime.h"
#include "base/Log.h"
#include "log/Trace.h"
#include "mobile/HubLogConsole.h"
#include "mobile/HubPlatform.h"
#include "mobile/android/NE.h"

namespace mobile {

namespace {

std::string_view boolText(bool v) {
    return v ? "true" : "false";
}

// Each position must equal the integer value of the matching rt::Quality, because names are turned
// into levels by position and levels are used as indexes here.
constexpr std::array<std::string_view, 4> QUALITY_NAMES{"low", "medium", "high", "best"};

}  // namespace

// The flag is held by reference, so detection writes straight into the caller's variable, which
// must outlive this object.
DeviceProfile::DeviceProfile(std::shared_ptr<HubLogConsole> console, bool& androidFlag)
    : console_(std::move(console)), androidFlag_(androidFlag) {}

// ---- OS tests --------------------------------------------------------------------------------

bool DeviceProfile::isIOS() const {
    return publishedDevice().isIos();
}

bool DeviceProfile::isAndroid() const {
    return publishedDevice().isAndroid();
}

bool DeviceProfile::isWindows() const {
    return publishedDevice().isWindows();
}

bool DeviceProfile::isIpad() const {
    return publishedDevice().isIpad();
}

bool DeviceProfile::isIphone5() {
    game::debugLog("check if this is on Iphone5===========================");
    // The product is the same either way round: 1136 x 640 and 640 x 1136 both give 727040.
    const bool yes = static_cast<long>(screenWidth()) * screenHeight() == 1136L * 640L;
    if (yes) {
        console_->log("isIphone5----------");
        console_->setFrozen(true);
    }
    return yes;
}

// ---- Detection -------------------------------------------------------------------------------

bool DeviceProfile::isForAndroid() {
    // Detection runs again on every call, so the quality is set back to medium on a phone or
    // tablet unless best performance is on.
    detectDevice();
    game::debugLog("get _isForAndroid- " + std::string(boolText(androidFlag_)));
    return androidFlag_;
}

void DeviceProfile::detectDevice() {
    game::debugLog("detectDevice...");
    if (isIOS()) {
        // The flag must be written before setFullScreen(), which turns automatic orientation off
        // only when it is false.
        androidFlag_ = false;
        deviceType_ = isIpad() ? "iPad" : "iPhone";
    } else if (isAndroid()) {
        androidFlag_ = true;
        NE::getIns().init();
    } else {
        game::debugLog("you must be on windows++++++++++++set _isForAndroid = true;++");
        // The desktop build counts as Android from here on, so code that tests the flag takes its
        // Android path there too.
        androidFlag_ = true;
        NE::getIns().init();
        return;
    }
    setFullScreen();
}

// ---- Screen ----------------------------------------------------------------------------------

void DeviceProfile::processIosScreen() {
    auto stage = publishedStage();
    const bool wide = stage && stage->stageWidth() > stage->stageHeight();
    // A forced landscape wins over the stage's shape, and without a stage it alone decides.
    landscape_ = wide || landscapeOverride_;
    const double w = screenWidth(), h = screenHeight();
    // Landscape swaps the two sides: a device reporting 640 x 1136 is stored as 1136 x 640.
    screenW_ = landscape_ ? h : w;
    screenH_ = landscape_ ? w : h;
}

int DeviceProfile::screenWidth() const {
    return publishedDevice().screenWidth();
}

int DeviceProfile::screenHeight() const {
    return publishedDevice().screenHeight();
}

double DeviceProfile::dpi() const {
    return publishedDevice().dpi();
}

int DeviceProfile::pixelToDip(double p, double dpi) {
    // At 320 dpi the factor is 0.5, so 721 pixels give 360.5, truncated to 360. A density of 0
    // gives infinity or NaN, which must be caught before the cast to int, where it would be
    // undefined behaviour.
    const double dip = std::trunc(p * (160.0 / dpi));
    // A density the platform cannot report leaves no sensible size.
    if (!std::isfinite(dip)) return 0;
    return static_cast<int>(dip);
}

int DeviceProfile::pixelToDip(double p) const {
    return pixelToDip(p, dpi());
}

int DeviceProfile::androidW() const {
    return pixelToDip(screenWidth());
}

int DeviceProfile::androidH() const {
    return pixelToDip(screenHeight());
}

// ---- Stage -----------------------------------------------------------------------------------

void DeviceProfile::setQuality(int level) {
    auto stage = publishedStage();
    if (!stage) return;
    // The level also indexes the name table unchecked, so it must lie between 0 and 3.
    stage->setQuality(static_cast<rt::Quality>(level));
    if (auto rt = publishedRuntime())
        rt->trace().write("stage", "quality",
                          {rt::TraceArg::word(std::string(QUALITY_NAMES[level]))});
}

void DeviceProfile::setFullScreen() {
    if (isWindows()) return;
    auto stage = publishedStage();
    auto rt = publishedRuntime();
    if (stage) {
        stage->setScaleMode(rt::ScaleMode::ExactFit);
        if (rt) rt->trace().write("stage", "scaleMode", {rt::TraceArg::word("exactFit")});
        if (!androidFlag_) {
            stage->setAutoOrients(false);
            if (rt) rt->trace().write("stage", "autoOrients", {false});
        }
        game::debugLog(boolText(stage->autoOrients()));
    }
    // This runs even without a stage, where setQuality() does nothing. A game that chose best
    // performance keeps its low quality.
    if (!bestPerformance_) setQuality(static_cast<int>(rt::Quality::Medium));
    if (keepAwake_ && rt) rt->app().setKeepAwake(true);
}

void DeviceProfile::setStageQuality(std::string_view quality) {
    auto it = std::find(QUALITY_NAMES.begin(), QUALITY_NAMES.end(), quality);
    if (it != QUALITY_NAMES.end()) setQuality(static_cast<int>(it - QUALITY_NAMES.begin()));
}

void DeviceProfile::setMediumQuality() {
    setQuality(static_cast<int>(rt::Quality::Medium));
}

void DeviceProfile::setBestPerformance() {
    setQuality(static_cast<int>(rt::Quality::Low));
    // Nothing here clears the flag again; a later setStageQuality() or setMediumQuality() still
    // changes the quality at once.
    bestPerformance_ = true;
}

void DeviceProfile::applyDisplayQuality(std::string_view quality) {
    // "low" differs from setStageQuality("low") in that it also stops later detection from raising
    // the quality. Other text, "best" included, is ignored.
    if (quality == "high")
        setStageQuality("high");
    else if (quality == "medium")
        setStageQuality("medium");
    else if (quality == "low")
        setBestPerformance();
}

// ---- Banner placement ------------------------------------------------------------------------

DeviceProfile::BannerPlace DeviceProfile::iosBannerPlace(bool ipad) {
    // The right and bottom origins are twice the centring ones. For an iPad in landscape, 148 +
    // 728 + 148 = 1024, so the banner touches the right edge at 296.
    const bool land = landscape_;
    if (ipad)
        return land ? BannerPlace{728, 90, 148, 339, 296, 678, false}
                    : BannerPlace{728, 90, 20, 467, 40, 934, false};
    if (isIphone5())
        return land ? BannerPlace{320, 50, 124, 135, 248, 270, false}
                    : BannerPlace{320, 50, 0, 259, 0, 518, true};
    return land ? BannerPlace{320, 50, 80, 135, 160, 270, false}
                : BannerPlace{320, 50, 0, 215, 0, 430, true};
}

std::pair<double, double> DeviceProfile::iosBannerOrigin(double x, double y) {
    // The ad starts tell an iPad by the OS test, the edge operations by the device type.
    const BannerPlace place = iosBannerPlace(isIpad());
    // NaN means "not given": on an iPad in landscape, x = NaN and y = 10 give (148, 10).
    return {place.xAlwaysZero || std::isnan(x) ? place.x : x, std::isnan(y) ? place.y : y};
}

// ---- System language -------------------------------------------------------------------------

std::string DeviceProfile::getSysLang(bool foldChinese) const {
    std::string code = language();
    static constexpr std::array<std::string_view, 5> chinese{"zh-HK", "zh-MO", "zh-SG", "zh-CN",
                                                             "zh-TW"};
    // Only these five exact codes fold; a bare "zh" comes back unchanged.
    if (foldChinese && std::find(chinese.begin(), chinese.end(), code) != chinese.end())
        return "zh-CN";
    return code;
}

std::string DeviceProfile::language() const {
    return publishedDevice().language();
}

}  // namespace mobile
