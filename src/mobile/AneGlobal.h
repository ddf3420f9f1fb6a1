#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Event;
class Runtime;
class Stage;
class TextField;
class Device;
class Clip;
struct Raster;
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

    // ---- Banner placement -----------------------------------------------------------------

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
    // The y and x origin that put a banner at the bottom or right edge, or not-a-number
    // (which selects an ad start's default). Both run detection first.
    double setToBottom();
    double setToRight();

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
    // Shows the console at `yPos` on the stage (the only place it can go) and keeps it on
    // top once a second; each call starts one more such tick.
    void createLogUI(int yPos = 10);
    // Puts the frame-rate overlay on top of the stage.
    void devMode();

    // ---- System language ------------------------------------------------------------------

    // The user-interface language code; with `dazhonghua`, "zh-HK", "zh-MO", "zh-SG",
    // "zh-CN" and "zh-TW" all become "zh-CN".
    std::string getSysLang(bool dazhonghua = true) const;

    // ---- Quit dialog ----------------------------------------------------------------------

    // Asks the user whether to quit ("確認退出遊戲？" for Chinese, else "Are you sure to quit
    // game?"); only this dialog's OK broadcasts GlobalEvent::QUIT.
    void quitGameDialog();
    // Starts the native dialog service, on the first call only.
    void run_dialog_server();

    // ---- Ad operations --------------------------------------------------------------------
    // Declared in this block and defined in their own AneGlobal*.cpp files.

    // ---- End of the ad operations ---------------------------------------------------------

  private:
    // The platform behind the published stage, or null.
    std::shared_ptr<rt::Runtime> runtime() const;
    // The device the platform reports (the desktop profile while there is none).
    const rt::Device& device() const;
    // The multi-network bridge's alignment flags (top 1, bottom 2, left 16, right 32), unset
    // until a start or an edge operation sets them; the native AdMob banner's size in pixels,
    // 0 until the AdMob set-up works it out.
    double ANDROID_ASSEMBLE_xAli = std::numeric_limits<double>::quiet_NaN();
    double ANDROID_ASSEMBLE_yAli = std::numeric_limits<double>::quiet_NaN();
    int _adWidth = 0;
    int _adHeight = 0;

    // The lower-cased OS text.
    std::string osText() const;
    void detectDevice();
    // Landscape and the screen size as seen in it.
    void process_iOS_screen();
    // Starts the lifecycle handler (once only; further calls do nothing).
    void startLifecycleHandler();
    void setQuality(int level);
    // The keep-on-top tick of the console.
    void logToTop();
    void multi_option_dialog(const std::string& title);
    void dialog_quitGame(rt::Event& closed);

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

    // The quit dialogs open now, by the tickets the dialog service gave them: an alert closing
    // with its first button must not quit.
    std::vector<std::uint64_t> _quitDialogs;
    bool _quitDialogHeard = false;
    bool _dialogServerRun = false;

    std::shared_ptr<rt::TextField> txtStatus;
    bool _createLogUIBoolean = false;
    bool _freezeLog = false;
    // ---- Sharing and engagement -----------------------------------------------------------
    // Defined in AneGlobalShare.cpp.
  public:
    // The share icons panel (symbol `ShareIcons`), or an empty clip where sharing is not
    // supported; the caller places it. The stage is captured for sharing 2 s later.
    std::shared_ptr<rt::Clip> addShareIcons(const std::string& appURL);
    void sendGenericMessageWithImage();
    // A one-button alert with the text as its title.
    void invokeDialog(const std::string& text);
    void initRateApp(const std::string& appId);
    void rateApp();
    // Schedules the daily notification with the text as its title (replacing any pending).
    void sendLocalNotification(const std::string& text);
    // Opens a store page of the maker's apps: `account` chooses on every system but iOS,
    // `iosAccount` on iOS; a key without a page opens nothing.
    void moreGames(const std::string& account = "orrinVale",
                   const std::string& iosAccount = "sina");
    // The save-image button, made on the first call.
    std::shared_ptr<rt::Clip> getSaveImgBtn();
    void enableSaveImage(const std::shared_ptr<rt::Clip>& button);
    void SaveImageToCameraRoll(rt::Event* event = nullptr);
    // The last capture of the stage for sharing (null before the first), and the app link.
    const std::shared_ptr<const rt::Raster>& shareImage() const { return _shareImage; }
    const std::string& appUrlToShare() const { return _appUrlToShare; }

  private:
    void captureShareImage();
    void shareIconsHandler(rt::Event& e);
    void shareImageEmail();
    void shareFacebook();
    void shareTwitter();
    void shareSinaWeibo();
    void onMailEvent(rt::Event& e);
    void onShareEvent(rt::Event& e);
    void dialog_dialogCancelledHandler(rt::Event& e);
    // The system language exactly as the platform reports it.
    std::string shareLanguage() const;

    std::string _appUrlToShare;
    std::shared_ptr<const rt::Raster> _shareImage;
    std::shared_ptr<rt::Clip> saveImgBtn;
    bool sendLocalNotification_runOnce = false;
    bool _sharingHeard = false;
    bool _dialogCancelHeard = false;
    bool _ratingHeard = false;
    // ---- End of sharing and engagement ----------------------------------------------------
};

}  // namespace mobile
