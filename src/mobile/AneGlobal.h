#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mobile/AdServices.h"

namespace rt {
class Container;
class Event;
class Runtime;
class Stage;
class TextField;
class Device;
class DisplayObject;
class Clip;
struct Raster;
}  // namespace rt

namespace mobile {

// The mobile services hub: the one object between the game and the device it runs on. It
// knows the device (iOS, Android or the desktop build; iPad, iPhone, iPhone 5; orientation and
// screen size), sets up the stage for full screen, keeps the one-line log console and the
// system language, and carries the ad, lifecycle and dialog operations declared further down.
//
// Exactly one hub exists in a run (mayday::Session): getIns() makes it on first use. Constructing
// another one throws "AneGlobal ins exists already" and leaves the hub as it was. The hub reaches
// the stage and the platform only through the stage the application root published
// (mobile::SharedStage).
class AneGlobal : public std::enable_shared_from_this<AneGlobal> {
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

    // What the class keeps for one run; the session owns it.
    struct RunState {
        std::shared_ptr<AneGlobal> ins;
        bool creating = false;
    };

    static AneGlobal& getIns();
    // Drops the hub and the class-level flags, so that a new run starts with a new hub. Only
    // the game's start calls it, before the root is made; its timers and listeners hold the
    // hub weakly and go quiet.
    static void resetForNewRun();

    // ---- Device profile -------------------------------------------------------------------

    // The OS tests, asked of the device profile (rt::Device::isIos and its siblings). No effects.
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
    // AdsMogo (AneGlobalMogo.cpp). The date gate: before year-month-date the iOS start-up
    // interstitial is held back. Throws std::runtime_error for a year below 2014, a month
    // outside 1..12 or a day outside 1..31, storing nothing.
    void show_ad_at(int year = 2014, int month = 1, int date = 1);
    // The iOS start: records the banner's origin and keys and starts a connectivity check;
    // the first report that finds a connection creates and shows the banner.
    void MoGo_iOS(std::string_view displayQuality, bool showAdBlock = false,
                  double ad_x = std::numeric_limits<double>::quiet_NaN(),
                  double ad_y = std::numeric_limits<double>::quiet_NaN(),
                  std::string_view market = "en",
                  std::optional<std::string> iPhoneID = std::nullopt,
                  std::optional<std::string> iPadID = std::nullopt, bool showBanner = true);
    void MoGo_Android(std::string_view displayQuality, bool showAdBlock = false, int position = 0,
                      std::string_view market = "en",
                      std::optional<std::string> mogoID = std::nullopt, bool showBanner = true);
    // Counts; on every `freque`-th call shows an interstitial 2000 ms later.
    void show_MoGo_iOS_inter(unsigned freque = 1);
    void show_Mogo_Android_inter();
    // Hides the banner and leaves a hide pending for the next ad that arrives.
    void hide_MoGo_Banner();
    void restore_MoGo_iOS_Banner();
    // Every `interval` seconds: hidden for three intervals, shown for one.
    void AutoToggleBanner(unsigned interval = 30);

    std::string assign_year, assign_month, assign_date;
    bool internet_available = false;
    bool MoGo_iOS_banner_initlized = false;
    bool MoGo_Android_banner_initlized = false;
    unsigned iOS_inter_show_count = 0;
    bool should_Hide_MoGo_Banner = false;
    unsigned bannerToggle = 0;
    std::shared_ptr<rt::ReachabilityMonitor> monitor;
    std::shared_ptr<rt::MogoIosBridge> adsMoGoView;
    std::shared_ptr<rt::MogoAndroidBanner> mogo_Android_View;
    std::shared_ptr<rt::MogoAndroidInterstitial> mogo_Android_InterView;
    std::shared_ptr<rt::Timer> bannerTimer;
    bool delayAD() const { return _delay_AD; }

  private:
    // The hold-back message of the Android starts.
    std::string holdBackMessage() const;
    // The banner origin of the iOS placement table, the caller's values where they are numbers.
    std::pair<double, double> iosBannerOrigin(double ad_x, double ad_y);
    void checkInternet();
    void checkHTTP();
    void relay_mogo_ios();
    void show_MoGo_iOS_Banner();
    void hide_MoGo_iOS_Banner();
    void hide_Mogo_Android_Banner();
    void mogo_ios_inter_timer_fun();
    void ToggleBanner();
    void mogo_ios_event(rt::Event& e);
    void mogo_Android_eventMogoView(rt::Event& e);
    void mogo_Android_eventFunction(rt::Event& e);
    void displayQuality(std::string_view quality);

    bool _delay_AD = false;
    double _ad_x = std::numeric_limits<double>::quiet_NaN();
    double _ad_y = std::numeric_limits<double>::quiet_NaN();
    std::string _iPhoneID, _iPadID;
    bool _showBanner = false;
    std::string mogo_ios_inter_mogoID;
    bool MoGo_Android_inter_showOnce = false;
    // Every monitor and toggle timer started lives until the program ends.
    std::vector<std::shared_ptr<rt::ReachabilityMonitor>> _monitors;
    std::vector<std::shared_ptr<rt::Timer>> _bannerTimers;

  public:
    // The other back-ends and ad hiding (AneGlobalAds.cpp). hideAd() hides the overlay and
    // the active back-end's banner, restoreAd() shows it again; both do nothing in the desktop
    // build.
    void hideAd();
    void restoreAd(bool showAdBlock = false);
    void Android_Assemble_Start(bool showAdBlock = false,
                                double ad_x = std::numeric_limits<double>::quiet_NaN(),
                                double ad_y = std::numeric_limits<double>::quiet_NaN(),
                                std::string_view market = "cn",
                                std::optional<std::string> id = std::nullopt,
                                std::string_view interAd = "ader");
    void load_Android_Assemble_ad(std::string_view type = "Inmobi",
                                  std::string_view interAd = "ader");
    void showBannerAdTop();
    void showBannerAdBottom();
    void bannerVisibilityOn();
    void bannerVisibilityOff();
    void destroyBannerAd();
    void showInterstitital();
    void initAd(std::optional<std::string> adID = std::nullopt,
                double ad_x = std::numeric_limits<double>::quiet_NaN(),
                double ad_y = std::numeric_limits<double>::quiet_NaN());
    void showAd(bool showAdBlock = false, double ad_x = std::numeric_limits<double>::quiet_NaN(),
                double ad_y = std::numeric_limits<double>::quiet_NaN(),
                std::string_view market = "en", bool ad1stRun = true);
    // The multi-network bridge's alignment: the two flags or-ed, an unset flag counting 0.
    int androidAssembleAlignment() const;

    std::string Android_Assemble_Ad_ID;
    // Horizontal (left 16, right 32) and vertical (top 1, bottom 2) alignment flags.
    double ANDROID_ASSEMBLE_xAli = std::numeric_limits<double>::quiet_NaN();
    double ANDROID_ASSEMBLE_yAli = std::numeric_limits<double>::quiet_NaN();
    rt::AdNetworkSettings adSetting;
    std::shared_ptr<rt::AdNetwork> adANE_network;
    std::shared_ptr<rt::MultiNetBridge> adANE_Android;
    bool init_iAd_done = false;
    std::shared_ptr<rt::AdMobIosBridge> _adMobiOS;
    std::shared_ptr<rt::AdMobAndroidBridge> _adMobAndroid;
    int _adWidth = 0, _adHeight = 0;
    bool _showAdBlock = false;
    bool _ad1stRun = false;
    // The ad block overlay and its text, built on first use.
    std::shared_ptr<rt::Container> admobBlock;
    std::shared_ptr<rt::TextField> tf;

  private:
    void init_iAd();
    void showAdmobBlock();
    void removeAdmobBlock();
    void iAdEvent(rt::Event& e);

    std::string _market;
    std::shared_ptr<rt::IAdBridge> _iAd;

  public:
    // ---- End of the ad operations ---------------------------------------------------------

  private:
    // The platform behind the published stage, or null.
    std::shared_ptr<rt::Runtime> runtime() const;
    // The device the platform reports (the desktop profile while there is none).
    const rt::Device& device() const;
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

    // The current session's part (defined with mayday::Session).
    static RunState& run();

    // Kept with the hub, so that a new run's hub starts with both false.
    bool _isForAndroid = false;
    bool _isForAmazon = false;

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

    // ---- On-screen arrow pad ---

    // A four-button direction pad laid over the stage as its topmost child, "arrowPad", so that
    // a game written for arrow keys can be played by touch. There is at most one pad: making
    // one removes the one before, whichever operation made it.
  public:
    // A direction or key-up function of the calling game; an empty one is none.
    using PadFunction = std::function<void()>;

    // Key-up mode: a press on a button calls its direction function; a release records the
    // button's arrow-key code in vk_currKeycode, then calls onKeyUp. Buttons without a
    // function are hidden. Mouse input on Windows, touch input elsewhere.
    void useArrowPad(double x = 0, double y = 0, double scale = 1, PadFunction ane_moveUp = {},
                     PadFunction ane_moveDown = {}, PadFunction ane_moveLeft = {},
                     PadFunction ane_moveRight = {}, PadFunction ane_onKeyUp = {},
                     double alpha = 0.2);
    // Tap mode: a tap (touch) or a click (mouse) on a button calls its direction function, or
    // with `broadcast` under touch input the hub's own direction handler. All four buttons
    // show; `multiTouchBoolean` picks touch (true) or mouse (false).
    void initArrowPad(double x = 0, double y = 0, double scale = 1, bool broadcast = false,
                      PadFunction ane_moveUp = {}, PadFunction ane_moveDown = {},
                      PadFunction ane_moveLeft = {}, PadFunction ane_moveRight = {},
                      double alpha = 0.2, bool multiTouchBoolean = true);
    // Both remove the pad, whichever mode made it; without a pad they do nothing.
    void destroyUseArrowPad();
    void destroyArrowPad();
    // The pad on the stage, or null.
    const std::shared_ptr<rt::Container>& padClip() const { return arrowPad; }
    // Whether the pad of the moment takes touch (true) or mouse (false) input.
    bool padTakesTouch() const { return _multiTouchBoolean; }

    // The arrow-key code of the button last released in key-up mode ("38" up, "40" down,
    // "37" left, "39" right); none until the first release, never cleared.
    std::optional<std::string> vk_currKeycode;

  private:
    enum class PadMode { KeyUp, Tap };
    // Makes the pad at (x, y) and scale, or null (with a warning) when the art lacks it.
    std::shared_ptr<rt::Container> makeArrowPad(double x, double y, double scale);
    void removeArrowPad();
    void listenToPad(PadMode mode, bool broadcast, const std::vector<PadFunction>& moves,
                     const PadFunction& onKeyUp);
    // The hub's handler for the direction at `index` (up, down, left, right).
    const PadFunction& directionHandler(std::size_t index) const;

    std::shared_ptr<rt::Container> arrowPad;
    bool _multiTouchBoolean = false;
    // The hub's direction handlers for tap mode's broadcast option; nothing fills them yet.
    PadFunction _moveUp, _moveDown, _moveLeft, _moveRight;
    // ---- End of On-screen arrow pad ---

    // ---- Game services and analytics ---
    // Game Center on iOS (sign-in, one leaderboard, achievements, a badge that opens the Game
    // Center screens), GameCircle achievement progress and analytics sample events. What the
    // bridges answer goes to the log console.
  public:
    // The leaderboard (category) and the achievement given to initGameCenter; empty is none.
    // The achievement is only kept.
    std::string leaderboard_id;
    std::string achievement_id;

    // On iOS only: keeps both ids, sets Game Center up and signs the player in; the result
    // arrives later ("Auth succeeded!" or "Auth failed:..."). Elsewhere it does nothing.
    void initGameCenter(const std::string& leaderboardID = {},
                        const std::string& achievementID = {});
    // Reports the score to the kept leaderboard (after a deferred sign-in screen when the
    // player is not signed in); the score line is written on every system.
    void reportScore(double score);
    // Reports the achievement as complete, on iOS and signed in only.
    void reportAchievement(const std::string& id);
    // The badge (made on the first call, the same clip after), shown on iOS only; a click on
    // it opens the Game Center screens. The caller places it.
    std::shared_ptr<rt::DisplayObject> getGamecenterBadge();
    void showLeaderboard();
    void showAchievements();
    void resetAchievements();
    // Starts GameCircle; its readiness report goes to the log console.
    void initGameCircle();
    void GameCircle_UpdateAchievementProgress(const std::string& achievementId, double percent);
    // Starts an analytics session for the application id and logs the sample events.
    void initFlurry(const std::string& id);

  private:
    void authenticateUser();
    // False, with "not logged in!", unless a set-up Game Center has the player signed in.
    bool checkAuthentication();
    // The badge's click.
    void showGameCenter();
    void onAuthSucceeded(rt::Event& e);
    void onAuthFailed(rt::Event& e);
    void onViewOpened(rt::Event& e);
    void onViewClosed(rt::Event& e);
    void onAchievementReported(rt::Event& e);
    void onAchievementFailed(rt::Event& e);
    void onScoreReported(rt::Event& e);
    void onScoreFailed(rt::Event& e);
    void onAchievementReset(rt::Event& e);
    void onResetFailed(rt::Event& e);
    void onGameCircleReadiness(rt::Event& e);
    // The set-up bridges, their listeners and the badge (AneGlobalGameServices.cpp).
    struct GameServices;
    std::shared_ptr<GameServices> _gameServices;
    GameServices& gameServices();
    // ---- End of game services and analytics ---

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
