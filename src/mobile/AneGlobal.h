#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "mobile/AdServices.h"

namespace rt {
class Runtime;
class Stage;
class TextField;
class Device;
}  // namespace rt

namespace mobile {

// The mobile services hub: the one object between the game and the device it runs on. It
// knows the device (iOS, Android or the desktop build; iPad, iPhone, iPhone 5; orientation and
// screen size), sets up the stage for full screen, keeps the one-line log console and the
// system language, and carries the ad, lifecycle and dialog operations declared further down.
//
// Exactly one hub exists: getIns() makes it on first use. Constructing another one throws
// "AneGlobal ins exists already" and leaves the hub as it was. The hub reaches the stage and
// the platform only through the stage the application root published (rt::SharedStage).
class AneGlobal {
  public:
    // The ad back-ends `Ad_platform` names; each value is its own name.
    static constexpr std::string_view TYPE_ANDROID_ASSEMBLE = "TYPE_ANDROID_ASSEMBLE";
    static constexpr std::string_view TYPE_PELLAM = "TYPE_PELLAM";
    static constexpr std::string_view TYPE_ADSMOGO = "TYPE_ADSMOGO";
    static constexpr std::string_view TYPE_IAD = "TYPE_IAD";
    static constexpr std::string_view TYPE_ADMOB = "TYPE_ADMOB";
    static constexpr std::string_view TYPE_ADER = "TYPE_ADER";
    static constexpr std::string_view TYPE_BURSTLY = "TYPE_BURSTLY";
    static constexpr std::string_view TYPE_PLACEPLAY = "TYPE_PLACEPLAY";

    // ---- The single instance --------------------------------------------------------------

    // Throws std::runtime_error "AneGlobal ins exists already" unless getIns() is making the
    // hub (a first construction elsewhere makes the hub through getIns() and then throws).
    AneGlobal();
    AneGlobal(const AneGlobal&) = delete;
    AneGlobal& operator=(const AneGlobal&) = delete;
    ~AneGlobal();

    static AneGlobal& getIns();
    // Drops the hub and the class-level flags, so that a new run starts with a new hub. Only
    // the game's start calls it, before the root is made; its timers and listeners hold the
    // hub weakly and go quiet.
    static void resetForNewRun();

    // ---- Device profile -------------------------------------------------------------------

    // The OS tests: the lower-cased OS text contains "ip", "linux", "win", "ipad". No effects.
    bool isIOS() const;
    bool isAndroid() const;
    bool isWindows() const;
    bool isIpad() const;
    // Whether the resolution is 1136 x 640 (either way round); when it is, the line
    // "isIphone5----------" goes to the log console, which then freezes.
    bool isIphone5();

    // Every read runs device detection first, with all its effects.
    bool isForAndroid();
    // Lasts until the next read, which detects again.
    void setIsForAndroid(bool v) { _isForAndroid = v; }

    int getScreenWidth() const;
    int getScreenHeight() const;
    // Screen width and height in density-independent pixels.
    int androidW() const;
    int androidH() const;
    // p pixels in density-independent pixels at the screen's density (truncated).
    int pixelToDip(double p) const;
    static int pixelToDip(double p, double dpi);

    // ---- Flags ----------------------------------------------------------------------------

    bool isForAmazon() const { return _isForAmazon; }
    void setIsForAmazon(bool v) { _isForAmazon = v; }
    bool isForMainland() const { return _isForMainland; }
    void setIsForMainland(bool v) { _isForMainland = v; }
    bool cnVersion() const { return _cnVersion; }
    void setCnVersion(bool v) { _cnVersion = v; }
    bool testMode() const { return _testMode; }
    void setTestMode(bool v) { _testMode = v; }
    bool landscapeMode() const { return _landscapeMode; }
    // Forces (or stops forcing) landscape.
    void setLandscapeMode(bool v) { _landscapeModeOverride = _landscapeMode = v; }
    bool keepAwake() const { return _keepAwake; }
    void setKeepAwake(bool v) { _keepAwake = v; }
    bool freezeLog() const { return _freezeLog; }
    void setFreezeLog(bool v) { _freezeLog = v; }
    // The active ad back-end.
    const std::string& platform() const { return Ad_platform; }
    void setPlatform(std::string v) { Ad_platform = std::move(v); }

    // Set and read only by a game.
    bool vantorMission = false;
    // The active ad back-end, one of the TYPE_ constants.
    std::string Ad_platform{TYPE_ANDROID_ASSEMBLE};
    // The screen's density in dpi / 160, worked out by the native AdMob set-up; unset before.
    double screenDensity = std::numeric_limits<double>::quiet_NaN();
    // Best-performance mode: once on, the full-screen set-up no longer raises the quality.
    bool bestPerformanceBoolean = false;

    // ---- Stage ----------------------------------------------------------------------------

    // The published stage; null before a root published it.
    std::shared_ptr<rt::Stage> getStage() const;
    // The full-screen set-up (nothing in the desktop build).
    void setFullScreen();
    // "low", "medium", "high", "best"; any other text changes nothing.
    void setStageQuality(std::string_view quality = "low");
    void quJuchi();
    void setBestPerformance();

    // ---- Log console ----------------------------------------------------------------------

    // Replaces the console's one line with the value's text, unless the console is frozen.
    // Writes nothing to the debug log and never fails.
    void log(std::string_view message);
    void log(const char* message) { log(std::string_view(message ? message : "null")); }
    void log(const std::string& message) { log(std::string_view(message)); }
    void log(double message);
    void log(int message) { log(static_cast<double>(message)); }
    void log(bool message) { log(std::string_view(message ? "true" : "false")); }
    // The console's text field (it exists from the start; createLogUI shows it).
    const std::shared_ptr<rt::TextField>& logText() const { return txtStatus; }

    // ---- System language ------------------------------------------------------------------

    // The user-interface language code; with `dazhonghua`, "zh-HK", "zh-MO", "zh-SG",
    // "zh-CN" and "zh-TW" all become "zh-CN".
    std::string getSysLang(bool dazhonghua = true) const;

    // ---- Ad operations --------------------------------------------------------------------
    // Declared in this block and defined in their own AneGlobal*.cpp files.

    // The ad rotation (AneGlobalRotation.cpp). Configures the rotation with AdMob and InMobi
    // from SYS, asks it for an interstitial and makes it the active back-end.
    void init_pellam_init();
    // A banner of size code `adsize` at position code `position`; nothing before the set-up.
    void pellam_showBanner(unsigned position, unsigned adsize = 0);
    // Asks the rotation for an interstitial (or to cache one).
    void init_pellam_inter();

    // The rotation, once configured.
    std::shared_ptr<rt::AdRotation> adManager;

  private:
    void initAdmanager();
    void pellam_hideBanner();

  public:
    // ---- End of the ad operations ---------------------------------------------------------

  private:
    // The platform behind the published stage, or null.
    std::shared_ptr<rt::Runtime> runtime() const;
    // The device the platform reports (the desktop profile while there is none).
    const rt::Device& device() const;
    // The lower-cased OS text.
    std::string osText() const;
    void detectDevice();
    // Landscape and the screen size as seen in it.
    void process_iOS_screen();
    // Starts the lifecycle handler (once only; further calls do nothing).
    void startLifecycleHandler();
    void setQuality(int level);

    static inline std::shared_ptr<AneGlobal> _ins;
    static inline bool _creating = false;
    static inline bool _isForAndroid = false;
    static inline bool _isForAmazon = false;

    std::string _devicetype;
    bool _landscapeMode = false;
    bool _landscapeModeOverride = false;
    double _screenW = std::numeric_limits<double>::quiet_NaN();
    double _screenH = std::numeric_limits<double>::quiet_NaN();
    bool _keepAwake = false;
    bool _testMode = false;
    bool _isForMainland = false;
    bool _cnVersion = false;

    std::shared_ptr<rt::TextField> txtStatus;
    bool _createLogUIBoolean = false;
    bool _freezeLog = false;
};

}  // namespace mobile
