#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace mobile {

class HubLogConsole;

// What the hub knows of the device it runs on: iOS, Android or the desktop build; iPad,
// iPhone or iPhone 5; orientation and screen size; the system language. It also carries the
// full-screen set-up and render quality that detection runs, the flags the hub stores for a
// game, and the iOS banner placement table the ad starts use.
class DeviceProfile {
  public:
    // `androidFlag` is the hub's class-level Android flag, which detection writes.
    DeviceProfile(std::shared_ptr<HubLogConsole> console, bool& androidFlag);

    // The OS tests, asked of the platform's device. No effects.
    bool isIOS() const;
    bool isAndroid() const;
    bool isWindows() const;
    bool isIpad() const;
    // Whether the resolution is 1136 x 640 (either way round); when it is, the line
    // "isIphone5----------" goes to the console, which then freezes.
    bool isIphone5();

    // Runs detection, with all its effects, and answers the Android flag.
    bool isForAndroid();
    // The Android flag as it stands, without detection.
    bool androidFlag() const { return androidFlag_; }
    void setAndroidFlag(bool v) { androidFlag_ = v; }
    // Detection: the Android flag, the device type, the lifecycle handler and the full-screen
    // set-up.
    void detectDevice();
    // "iPad" or "iPhone" once detection ran on iOS; empty before.
    const std::string& deviceType() const { return deviceType_; }

    int screenWidth() const;
    int screenHeight() const;
    // Screen width and height in density-independent pixels.
    int androidW() const;
    int androidH() const;
    // p pixels in density-independent pixels at the screen's density (truncated).
    int pixelToDip(double p) const;
    static int pixelToDip(double p, double dpi);
    // The screen's density in dpi.
    double dpi() const;

    // Landscape and the screen size as seen in it.
    void processIosScreen();
    bool landscapeMode() const { return landscape_; }
    // Forces (or stops forcing) landscape.
    void setLandscapeMode(bool v) { landscapeOverride_ = landscape_ = v; }

    // The full-screen set-up (nothing in the desktop build).
    void setFullScreen();
    // "low", "medium", "high", "best"; any other text changes nothing.
    void setStageQuality(std::string_view quality);
    void setMediumQuality();
    void setBestPerformance();
    // An ad start's display quality: "high", "medium", or "low" for best performance.
    void applyDisplayQuality(std::string_view quality);

    bool keepAwake() const { return keepAwake_; }
    void setKeepAwake(bool v) { keepAwake_ = v; }
    bool testMode() const { return testMode_; }
    void setTestMode(bool v) { testMode_ = v; }
    bool isForMainland() const { return mainland_; }
    void setIsForMainland(bool v) { mainland_ = v; }
    bool cnVersion() const { return cnVersion_; }
    void setCnVersion(bool v) { cnVersion_ = v; }
    // The screen's density in dpi / 160, as the native AdMob set-up worked it out.
    double screenDensity() const { return screenDensity_; }
    void setScreenDensity(double v) { screenDensity_ = v; }

    // Where a banner goes on iOS: its size, the origin that centres it on the device's
    // reference screen, and the origins that put it against the right and the bottom edge.
    struct BannerPlace {
        double width, height;
        double x, y;
        double right, bottom;
        // On an iPhone in portrait the banner spans the width: x is 0 whatever was asked.
        bool xAlwaysZero;
    };
    // The row for an iPad or (by isIphone5(), with its effects) an iPhone 5 or another
    // iPhone, in the orientation last worked out.
    BannerPlace iosBannerPlace(bool ipad);
    // The banner origin an iOS ad start uses: the table's row by isIpad(), the caller's
    // values where they are numbers.
    std::pair<double, double> iosBannerOrigin(double x, double y);

    // The user-interface language code; with `foldChinese`, "zh-HK", "zh-MO", "zh-SG",
    // "zh-CN" and "zh-TW" all become "zh-CN".
    std::string getSysLang(bool foldChinese) const;
    // The language code exactly as the platform reports it.
    std::string language() const;

  private:
    friend class AneGlobal;

    void setQuality(int level);

    std::shared_ptr<HubLogConsole> console_;
    bool& androidFlag_;
    std::string deviceType_;
    bool landscape_ = false;
    bool landscapeOverride_ = false;
    double screenW_ = std::numeric_limits<double>::quiet_NaN();
    double screenH_ = std::numeric_limits<double>::quiet_NaN();
    bool keepAwake_ = false;
    bool testMode_ = false;
    bool mainland_ = false;
    bool cnVersion_ = false;
    // Once on, the full-screen set-up no longer raises the quality.
    bool bestPerformance_ = false;
    // The screen's density in dpi / 160, worked out by the native AdMob set-up; unset before.
    double screenDensity_ = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace mobile
