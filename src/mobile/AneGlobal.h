#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "mobile/AdBackEnd.h"
#include "mobile/AdRotationFront.h"
#include "mobile/ArrowPad.h"
#include "mobile/DeviceProfile.h"
#include "mobile/GameServices.h"
#include "mobile/HubAds.h"
#include "mobile/HubLogConsole.h"
#include "mobile/MogoAds.h"
#include "mobile/QuitDialog.h"
#include "mobile/Sharing.h"

namespace rt {
class Clip;
class Container;
class DisplayObject;
class Event;
class Stage;
class TextField;
struct Raster;
}  // namespace rt

namespace mobile {

// The mobile services hub: the one object between the game and the device it runs on. It is
// made of one part per job, each its own class: the device profile, the log console, the ads,
// the quit dialog, the arrow pad, the game services and sharing. Its operations forward to
// them, and its public fields are the parts' own state under the hub's names.
//
// Exactly one hub exists in a run (mayday::Session): getIns() makes it on first use.
// Constructing another one throws "AneGlobal ins exists already" and leaves the hub as it was.
// The hub reaches the stage and the platform only through the stage the application root
// published (mobile::SharedStage).
class AneGlobal {
  public:
    // The ad back-ends `Ad_platform` names; each value is its own name.
    static constexpr std::string_view TYPE_ANDROID_ASSEMBLE = adbackend::ANDROID_ASSEMBLE;
    static constexpr std::string_view TYPE_PELLAM = adbackend::PELLAM;
    static constexpr std::string_view TYPE_ADSMOGO = adbackend::ADSMOGO;
    static constexpr std::string_view TYPE_IAD = adbackend::IAD;
    static constexpr std::string_view TYPE_ADMOB = adbackend::ADMOB;
    static constexpr std::string_view TYPE_ADER = adbackend::ADER;
    static constexpr std::string_view TYPE_BURSTLY = adbackend::BURSTLY;
    static constexpr std::string_view TYPE_PLACEPLAY = adbackend::PLACEPLAY;

  private:
    // Kept with the hub, so that a new run's hub starts with both false; made before the
    // device profile, which detects into the first.
    bool _isForAndroid = false;
    bool _isForAmazon = false;

    // The parts, made before the fields below that refer into them. A part holds the parts it
    // needs, never the hub; their timers and listeners hold them weakly.
    std::shared_ptr<HubLogConsole> console_ = std::make_shared<HubLogConsole>();
    std::shared_ptr<DeviceProfile> device_ =
        std::make_shared<DeviceProfile>(console_, _isForAndroid);
    std::shared_ptr<HubAds> ads_ = std::make_shared<HubAds>(device_, console_);
    std::shared_ptr<QuitDialog> quitDialog_ = std::make_shared<QuitDialog>(device_, console_);
    std::shared_ptr<ArrowPad> pad_ = std::make_shared<ArrowPad>(device_);
    std::shared_ptr<GameServices> gameServices_ = std::make_shared<GameServices>(device_, console_);
    std::shared_ptr<Sharing> sharing_ = std::make_shared<Sharing>(device_, console_);
    MogoAds& mogo_ = ads_->mogo();

  public:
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
    // Drops the hub with its flags, so that a new run starts with a new hub. Only the game's
    // start calls it, before the root is made; its timers and listeners hold the hub weakly
    // and go quiet.
    static void resetForNewRun();

    // ---- Device profile -------------------------------------------------------------------

    // The OS tests, asked of the device profile (rt::Device::isIos and its siblings). No effects.
    bool isIOS() const { return device_->isIOS(); }
    bool isAndroid() const { return device_->isAndroid(); }
    bool isWindows() const { return device_->isWindows(); }
    bool isIpad() const { return device_->isIpad(); }
    // Whether the resolution is 1136 x 640 (either way round); when it is, the line
    // "isIphone5----------" goes to the log console, which then freezes.
    bool isIphone5() { return device_->isIphone5(); }

    // Every read runs device detection first, with all its effects.
    bool isForAndroid() { return device_->isForAndroid(); }
    // Lasts until the next read, which detects again.
    void setIsForAndroid(bool v) { _isForAndroid = v; }

    int getScreenWidth() const { return device_->screenWidth(); }
    int getScreenHeight() const { return device_->screenHeight(); }
    // Screen width and height in density-independent pixels.
    int androidW() const { return device_->androidW(); }
    int androidH() const { return device_->androidH(); }
    // p pixels in density-independent pixels at the screen's density (truncated).
    int pixelToDip(double p) const { return device_->pixelToDip(p); }
    static int pixelToDip(double p, double dpi) { return DeviceProfile::pixelToDip(p, dpi); }

    // ---- Flags ----------------------------------------------------------------------------

    bool isForAmazon() const { return _isForAmazon; }
    void setIsForAmazon(bool v) { _isForAmazon = v; }
    bool isForMainland() const { return device_->isForMainland(); }
    void setIsForMainland(bool v) { device_->setIsForMainland(v); }
    bool cnVersion() const { return device_->cnVersion(); }
    void setCnVersion(bool v) { device_->setCnVersion(v); }
    bool testMode() const { return device_->testMode(); }
    void setTestMode(bool v) { device_->setTestMode(v); }
    bool landscapeMode() const { return device_->landscapeMode(); }
    // Forces (or stops forcing) landscape.
    void setLandscapeMode(bool v) { device_->setLandscapeMode(v); }
    bool keepAwake() const { return device_->keepAwake(); }
    void setKeepAwake(bool v) { device_->setKeepAwake(v); }
    bool freezeLog() const { return console_->frozen(); }
    void setFreezeLog(bool v) { console_->setFrozen(v); }
    // The active ad back-end.
    const std::string& platform() const { return Ad_platform; }
    void setPlatform(std::string v) { Ad_platform = std::move(v); }

    // Set and read only by a game.
    bool vantorMission = false;
    // The active ad back-end, one of the TYPE_ constants.
    std::string& Ad_platform = *ads_->active_;
    // The screen's density in dpi / 160, worked out by the native AdMob set-up; unset before.
    double& screenDensity = device_->screenDensity_;
    // Best-performance mode: once on, the full-screen set-up no longer raises the quality.
    bool& bestPerformanceBoolean = device_->bestPerformance_;

    // ---- Stage ----------------------------------------------------------------------------

    // The published stage; null before a root published it.
    std::shared_ptr<rt::Stage> getStage() const;
    // The full-screen set-up (nothing in the desktop build).
    void setFullScreen() { device_->setFullScreen(); }
    // "low", "medium", "high", "best"; any other text changes nothing.
    void setStageQuality(std::string_view quality = "low") { device_->setStageQuality(quality); }
    void quJuchi() { device_->setMediumQuality(); }
    void setBestPerformance() { device_->setBestPerformance(); }

    // ---- Banner placement -----------------------------------------------------------------

    using BannerPlace = DeviceProfile::BannerPlace;
    // The row for an iPad or (by isIphone5(), with its effects) an iPhone 5 or another
    // iPhone, in the orientation last worked out.
    BannerPlace iosBannerPlace(bool ipad) { return device_->iosBannerPlace(ipad); }
    // The y and x origin that put a banner at the bottom or right edge, or not-a-number
    // (which selects an ad start's default). Both run detection first.
    double setToBottom() { return ads_->setToBottom(); }
    double setToRight() { return ads_->setToRight(); }

    // ---- Log console ----------------------------------------------------------------------

    // Replaces the console's one line with the value's text, unless the console is frozen.
    // Writes nothing to the debug log and never fails.
    void log(std::string_view message) { console_->log(message); }
    void log(const char* message) { log(std::string_view(message ? message : "null")); }
    void log(const std::string& message) { log(std::string_view(message)); }
    void log(double message) { console_->log(message); }
    void log(int message) { log(static_cast<double>(message)); }
    void log(bool message) { log(std::string_view(message ? "true" : "false")); }
    // The console's text field (it exists from the start; createLogUI shows it).
    const std::shared_ptr<rt::TextField>& logText() const { return txtStatus; }
    // Shows the console at `yPos` on the stage (the only place it can go) and keeps it on
    // top once a second; each call starts one more such tick.
    void createLogUI(int yPos = 10) { console_->createLogUI(yPos); }
    // Puts the frame-rate overlay on top of the stage.
    void devMode() { console_->devMode(); }

    // ---- System language ------------------------------------------------------------------

    // The user-interface language code; with `dazhonghua`, "zh-HK", "zh-MO", "zh-SG",
    // "zh-CN" and "zh-TW" all become "zh-CN".
    std::string getSysLang(bool dazhonghua = true) const { return device_->getSysLang(dazhonghua); }

    // ---- Quit dialog ----------------------------------------------------------------------

    // Asks the user whether to quit ("確認退出遊戲？" for Chinese, else "Are you sure to quit
    // game?"); only this dialog's OK broadcasts GlobalEvent::QUIT.
    void quitGameDialog() { quitDialog_->quitGameDialog(); }
    // Starts the native dialog service, on the first call only.
    void run_dialog_server() { quitDialog_->runDialogServer(); }

    // ---- Ad rotation ----------------------------------------------------------------------

    // Configures the rotation with AdMob and InMobi from SYS, asks it for an interstitial and
    // makes it the active back-end.
    void init_pellam_init() { ads_->rotation().init(); }
    // A banner of size code `adsize` at position code `position`; nothing before the set-up.
    void pellam_showBanner(unsigned position, unsigned adsize = 0) {
        ads_->rotation().showBanner(position, adsize);
    }
    // Asks the rotation for an interstitial (or to cache one).
    void init_pellam_inter() { ads_->rotation().interstitial(); }

    // The rotation, once configured.
    std::shared_ptr<rt::AdRotation>& adManager = ads_->rotation_->rotation_;

    // ---- AdsMogo --------------------------------------------------------------------------

    // The date gate: before year-month-date the iOS start-up interstitial is held back.
    // Throws std::runtime_error for a year below 2014, a month outside 1..12 or a day outside
    // 1..31, storing nothing.
    void show_ad_at(int year = 2014, int month = 1, int date = 1) {
        mogo_.setDateGate(year, month, date);
    }
    // The iOS start: records the banner's origin and keys and starts a connectivity check;
    // the first report that finds a connection creates and shows the banner. The overlay flag
    // has no effect on the AdsMogo path.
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
    void show_MoGo_iOS_inter(unsigned freque = 1) { mogo_.showIosInterstitial(freque); }
    void show_Mogo_Android_inter() { mogo_.showAndroidInterstitial(); }
    // Hides the banner and leaves a hide pending for the next ad that arrives.
    void hide_MoGo_Banner() { mogo_.hideBanner(); }
    void restore_MoGo_iOS_Banner() { mogo_.restoreIosBanner(); }
    // Every `interval` seconds: hidden for three intervals, shown for one.
    void AutoToggleBanner(unsigned interval = 30) { mogo_.autoToggleBanner(interval); }
    bool delayAD() const { return mogo_.holdsBack(); }

    std::string& assign_year = mogo_.gateYear_;
    std::string& assign_month = mogo_.gateMonth_;
    std::string& assign_date = mogo_.gateDay_;
    bool& internet_available = mogo_.internetAvailable_;
    bool& MoGo_iOS_banner_initlized = mogo_.iosBannerMade_;
    bool& MoGo_Android_banner_initlized = mogo_.androidBannerMade_;
    unsigned& iOS_inter_show_count = mogo_.iosInterstitialCount_;
    bool& should_Hide_MoGo_Banner = mogo_.hidePending_;
    unsigned& bannerToggle = mogo_.toggleCount_;
    std::shared_ptr<rt::ReachabilityMonitor>& monitor = mogo_.monitor_;
    std::shared_ptr<rt::MogoIosBridge>& adsMoGoView = mogo_.iosBridge_;
    std::shared_ptr<rt::MogoAndroidBanner>& mogo_Android_View = mogo_.androidBanner_;
    std::shared_ptr<rt::MogoAndroidInterstitial>& mogo_Android_InterView =
        mogo_.androidInterstitial_;
    std::shared_ptr<rt::Timer>& bannerTimer = mogo_.toggleTimer_;

    // ---- The other back-ends and ad hiding ------------------------------------------------

    // hideAd() hides the overlay and the active back-end's banner, restoreAd() shows it
    // again; both do nothing in the desktop build.
    void hideAd() { ads_->hideAd(); }
    void restoreAd(bool showAdBlock = false) { ads_->restoreAd(showAdBlock); }
    // The overlay flag has no effect on the multi-network path.
    void Android_Assemble_Start(bool showAdBlock = false,
                                double ad_x = std::numeric_limits<double>::quiet_NaN(),
                                double ad_y = std::numeric_limits<double>::quiet_NaN(),
                                std::string_view market = "cn",
                                std::optional<std::string> id = std::nullopt,
                                std::string_view interAd = "ader");
    void load_Android_Assemble_ad(std::string_view type = "Inmobi",
                                  std::string_view interAd = "ader") {
        ads_->loadMultiNet(type, interAd);
    }
    void showBannerAdTop() { ads_->showIAdBanner(true); }
    void showBannerAdBottom() { ads_->showIAdBanner(false); }
    void bannerVisibilityOn() { ads_->setIAdBannerVisible(true); }
    void bannerVisibilityOff() { ads_->setIAdBannerVisible(false); }
    void destroyBannerAd() { ads_->destroyIAdBanner(); }
    void showInterstitital() { ads_->showIAdInterstitial(); }
    void initAd(std::optional<std::string> adID = std::nullopt,
                double ad_x = std::numeric_limits<double>::quiet_NaN(),
                double ad_y = std::numeric_limits<double>::quiet_NaN());
    // The market changes nothing.
    void showAd(bool showAdBlock = false, double ad_x = std::numeric_limits<double>::quiet_NaN(),
                double ad_y = std::numeric_limits<double>::quiet_NaN(),
                std::string_view market = "en", bool ad1stRun = true) {
        (void)market;
        ads_->showAdmob(showAdBlock, ad_x, ad_y, ad1stRun);
    }
    // The multi-network bridge's alignment: the two flags or-ed, an unset flag counting 0.
    int androidAssembleAlignment() const { return ads_->multiNetAlignment(); }

    std::string& Android_Assemble_Ad_ID = ads_->multiNetId_;
    // Horizontal (left 16, right 32) and vertical (top 1, bottom 2) alignment flags.
    double& ANDROID_ASSEMBLE_xAli = ads_->multiNetAlignX_;
    double& ANDROID_ASSEMBLE_yAli = ads_->multiNetAlignY_;
    rt::AdNetworkSettings& adSetting = ads_->networkSettings_;
    std::shared_ptr<rt::AdNetwork>& adANE_network = ads_->network_;
    std::shared_ptr<rt::MultiNetBridge>& adANE_Android = ads_->multiNet_;
    bool& init_iAd_done = ads_->iAdTried_;
    std::shared_ptr<rt::AdMobIosBridge>& _adMobiOS = ads_->admobIos_;
    std::shared_ptr<rt::AdMobAndroidBridge>& _adMobAndroid = ads_->admobAndroid_;
    int& _adWidth = ads_->bannerWidth_;
    int& _adHeight = ads_->bannerHeight_;
    bool& _showAdBlock = ads_->wantsOverlay_;
    bool& _ad1stRun = ads_->firstRun_;
    // The ad block overlay and its text, built on first use.
    std::shared_ptr<rt::Container>& admobBlock = ads_->overlay_;
    std::shared_ptr<rt::TextField>& tf = ads_->overlayText_;

    // ---- On-screen arrow pad --------------------------------------------------------------

    // A direction or key-up function of the calling game; an empty one is none.
    using PadFunction = ArrowPad::PadFunction;

    // Key-up mode: a press on a button calls its direction function; a release records the
    // button's arrow-key code in vk_currKeycode, then calls onKeyUp. Buttons without a
    // function are hidden. Mouse input on Windows, touch input elsewhere.
    void useArrowPad(double x = 0, double y = 0, double scale = 1, PadFunction ane_moveUp = {},
                     PadFunction ane_moveDown = {}, PadFunction ane_moveLeft = {},
                     PadFunction ane_moveRight = {}, PadFunction ane_onKeyUp = {},
                     double alpha = 0.2) {
        pad_->useArrowPad(x, y, scale, std::move(ane_moveUp), std::move(ane_moveDown),
                          std::move(ane_moveLeft), std::move(ane_moveRight), std::move(ane_onKeyUp),
                          alpha);
    }
    // Tap mode: a tap (touch) or a click (mouse) on a button calls its direction function, or
    // with `broadcast` under touch input the hub's own direction handler. All four buttons
    // show; `multiTouchBoolean` picks touch (true) or mouse (false).
    void initArrowPad(double x = 0, double y = 0, double scale = 1, bool broadcast = false,
                      PadFunction ane_moveUp = {}, PadFunction ane_moveDown = {},
                      PadFunction ane_moveLeft = {}, PadFunction ane_moveRight = {},
                      double alpha = 0.2, bool multiTouchBoolean = true) {
        pad_->initArrowPad(x, y, scale, broadcast, std::move(ane_moveUp), std::move(ane_moveDown),
                           std::move(ane_moveLeft), std::move(ane_moveRight), alpha,
                           multiTouchBoolean);
    }
    // Both remove the pad, whichever mode made it; without a pad they do nothing.
    void destroyUseArrowPad() { pad_->remove(); }
    void destroyArrowPad() { pad_->remove(); }
    // The pad on the stage, or null.
    const std::shared_ptr<rt::Container>& padClip() const { return pad_->padClip(); }
    // Whether the pad of the moment takes touch (true) or mouse (false) input.
    bool padTakesTouch() const { return pad_->takesTouch(); }

    // The arrow-key code of the button last released in key-up mode ("38" up, "40" down,
    // "37" left, "39" right); none until the first release, never cleared.
    std::optional<std::string>& vk_currKeycode = pad_->lastKeyCode_;

    // ---- Game services and analytics ------------------------------------------------------

    // The leaderboard (category) and the achievement given to initGameCenter; empty is none.
    // The achievement is only kept.
    std::string& leaderboard_id = gameServices_->leaderboardId_;
    std::string& achievement_id = gameServices_->achievementId_;

    // On iOS only: keeps both ids, sets Game Center up and signs the player in; the result
    // arrives later ("Auth succeeded!" or "Auth failed:..."). Elsewhere it does nothing.
    void initGameCenter(const std::string& leaderboardID = {},
                        const std::string& achievementID = {}) {
        gameServices_->initGameCenter(leaderboardID, achievementID);
    }
    // Reports the score to the kept leaderboard (after a deferred sign-in screen when the
    // player is not signed in); the score line is written on every system.
    void reportScore(double score) { gameServices_->reportScore(score); }
    // Reports the achievement as complete, on iOS and signed in only.
    void reportAchievement(const std::string& id) { gameServices_->reportAchievement(id); }
    // The badge (made on the first call, the same clip after), shown on iOS only; a click on
    // it opens the Game Center screens. The caller places it.
    std::shared_ptr<rt::DisplayObject> getGamecenterBadge() {
        return gameServices_->getGamecenterBadge();
    }
    void showLeaderboard() { gameServices_->showLeaderboard(); }
    void showAchievements() { gameServices_->showAchievements(); }
    void resetAchievements() { gameServices_->resetAchievements(); }
    // Starts GameCircle; its readiness report goes to the log console.
    void initGameCircle() { gameServices_->initGameCircle(); }
    void GameCircle_UpdateAchievementProgress(const std::string& achievementId, double percent) {
        gameServices_->updateAchievementProgress(achievementId, percent);
    }
    // Starts an analytics session for the application id and logs the sample events.
    void initFlurry(const std::string& id) { gameServices_->initFlurry(id); }

    // ---- Sharing and engagement -----------------------------------------------------------

    // The share icons panel (symbol `ShareIcons`), or an empty clip where sharing is not
    // supported; the caller places it. The stage is captured for sharing 2 s later.
    std::shared_ptr<rt::Clip> addShareIcons(const std::string& appURL) {
        return sharing_->addShareIcons(appURL);
    }
    void sendGenericMessageWithImage() { sharing_->sendGenericMessageWithImage(); }
    // A one-button alert with the text as its title.
    void invokeDialog(const std::string& text) { sharing_->invokeDialog(text); }
    void initRateApp(const std::string& appId) { sharing_->initRateApp(appId); }
    void rateApp() { sharing_->rateApp(); }
    // Schedules the daily notification with the text as its title (replacing any pending).
    void sendLocalNotification(const std::string& text) { sharing_->sendLocalNotification(text); }
    // Opens a store page of the maker's apps: `account` chooses on every system but iOS,
    // `iosAccount` on iOS; a key without a page opens nothing.
    void moreGames(const std::string& account = "orrinVale",
                   const std::string& iosAccount = "sina") {
        sharing_->moreGames(account, iosAccount);
    }
    // The save-image button, made on the first call.
    std::shared_ptr<rt::Clip> getSaveImgBtn() { return sharing_->getSaveImgBtn(); }
    void enableSaveImage(const std::shared_ptr<rt::Clip>& button) {
        sharing_->enableSaveImage(button);
    }
    // The event, when a click calls it, changes nothing.
    void SaveImageToCameraRoll(rt::Event* event = nullptr) {
        (void)event;
        sharing_->SaveImageToCameraRoll();
    }
    // The last capture of the stage for sharing (null before the first), and the app link.
    const std::shared_ptr<const rt::Raster>& shareImage() const { return sharing_->shareImage(); }
    const std::string& appUrlToShare() const { return sharing_->appUrlToShare(); }

  private:
    // The current session's part (defined with mayday::Session).
    static RunState& run();

    // The console's text field, kept by the console.
    std::shared_ptr<rt::TextField>& txtStatus = console_->text_;
};

}  // namespace mobile
