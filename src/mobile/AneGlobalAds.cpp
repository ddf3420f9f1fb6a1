/*
 * Starts, shows, hides and restores ads through one of several native bridges, and lays a
 * tap-to-close overlay on the stage. The start routines record the chosen network in Ad_platform
 * and build its bridge; hideAd and restoreAd later branch on that string and on _isForAndroid to
 * find the bridge to call. A start routine therefore has to run before show, hide or restore can
 * reach a banner. Bridge pointers may stay null when setup is skipped or fails, so calls through
 * them are guarded. Bridge events come back through listeners that only write to the log, while a
 * tap on the overlay leads to hideAd.
 */
#include <cmath>
#include <exception>

#include "Runtime.h"
#include "base/Log.h"
#include "display/ArtSource.h"
#include "display/Container.h"
#include "display/Shape.h"
#include "display/TextField.h"
#include "mobile/AneGlobal.h"
#include "mobile/SYS.h"

namespace mobile {

namespace {

std::string_view boolText(bool v) {
    return v ? "true" : "false";
}

// A configured id of digits as the number the bridge takes; not-a-number when it is none.
double number(const std::string& digits) {
    // std::stod throws on empty, non-numeric or out-of-range text, and it stops quietly at the
    // first character it can't use. Comparing the consumed length with the full length catches the
    // second case: "12ab" consumes 2 of 4 characters and gives not-a-number, while "1234" gives
    // 1234.
    try {
        std::size_t used = 0;
        const double v = std::stod(digits, &used);
        return used == digits.size() ? v : std::nan("");
    } catch (const std::exception&) {
        return std::nan("");
    }
}

}  // namespace

// ---- Hiding and restoring --------------------------------------------------------------------

void AneGlobal::hideAd() {
    if (isWindows()) return;
    // The overlay goes first and whatever the network, so it can't stay on the stage over a banner
    // that has been hidden.
    if (admobBlock && admobBlock->visible()) admobBlock->setVisible(false);
    const std::string& p = Ad_platform;
    if (_isForAndroid) {
        if (p == TYPE_ANDROID_ASSEMBLE) {
            if (adANE_Android) adANE_Android->hideBanner();
        } else if (p == TYPE_ADMOB) {
            if (_adMobAndroid) _adMobAndroid->deactivate();
        } else if (p == TYPE_ADSMOGO) {
            hide_Mogo_Android_Banner();
        } else if (p == TYPE_PELLAM) {
            pellam_hideBanner();
        }
    } else {
        if (p == TYPE_IAD) {
            if (_iAd) bannerVisibilityOff();
        } else if (p == TYPE_ADMOB) {
            if (_adMobiOS) _adMobiOS->hide();
        } else if (p == TYPE_ADSMOGO) {
            hide_MoGo_iOS_Banner();
        }
    }
}

// Brings back a banner that was set up earlier; it creates no bridge, so a null one is passed
// over. Passing false for showAdBlock leaves the overlay as it is and doesn't hide it.
void AneGlobal::restoreAd(bool showAdBlock) {
    if (isWindows()) return;
    game::debugLog("==============AneGlobal.getIns().restoreAd()");
    _showAdBlock = showAdBlock;
    const std::string& p = Ad_platform;
    if (_isForAndroid) {
        if (p == TYPE_ANDROID_ASSEMBLE) {
            if (adANE_Android) adANE_Android->showBanner();
        } else if (p == TYPE_ADMOB) {
            if (_adMobAndroid) _adMobAndroid->restore();
        }
    } else {
        if (p == TYPE_IAD) {
            if (_iAd) bannerVisibilityOn();
        } else if (p == TYPE_ADMOB) {
            if (_adMobiOS) _adMobiOS->show();
        } else if (p == TYPE_ADSMOGO) {
            show_MoGo_iOS_Banner();
        }
    }
    if (showAdBlock) {
        showAdmobBlock();
        log("restore admob block");
    }
    game::debugLog("==============AneGlobal.getIns().restoreAd()===============end");
}

// ---- The multi-network bridge ----------------------------------------------------------------

int AneGlobal::androidAssembleAlignment() const {
    const int x = std::isnan(ANDROID_ASSEMBLE_xAli) ? 0 : static_cast<int>(ANDROID_ASSEMBLE_xAli);
    const int y = std::isnan(ANDROID_ASSEMBLE_yAli) ? 0 : static_cast<int>(ANDROID_ASSEMBLE_yAli);
    return x | y;
}

void AneGlobal::Android_Assemble_Start(bool showAdBlock, double ad_x, double ad_y,
                                       std::string_view market, std::optional<std::string> id,
                                       std::string_view interAd) {
    (void)showAdBlock;  // the multi-network path has no overlay
    detectDevice();
    Ad_platform = TYPE_ANDROID_ASSEMBLE;
    _market = std::string(market);
    // A caller's id wins. Without one, only the "en" and "cn" markets fall back to the configured
    // id; another market continues with an empty id.
    if (!id && (market == "en" || market == "cn")) id = SYS::settings().multinetInmobiAppId;
    Android_Assemble_Ad_ID = id.value_or("");
    // Captures this, not copies, so the two log lines print the flags before and after the
    // defaults below are applied.
    const auto flags = [this] {
        return "--- 32 2 " + rt::formatNumber(ANDROID_ASSEMBLE_xAli) + " " +
               rt::formatNumber(ANDROID_ASSEMBLE_yAli);
    };
    game::debugLog(flags());
    // Only an exact 0 selects the default flag. A not-a-number or non-zero argument leaves the
    // stored flag untouched, and the argument's own value is not used as a position.
    if (ad_x == 0) ANDROID_ASSEMBLE_xAli = 16;
    if (ad_y == 0) ANDROID_ASSEMBLE_yAli = 1;
    game::debugLog(flags());
    game::debugLog("Android_Assemble_Ad_ID -_-||| " + Android_Assemble_Ad_ID);
    // This reaches a bridge left from an earlier load; on the first start there is none. It runs
    // before the delay check, so an existing banner reappears even when a new load is held back.
    if (adANE_Android) adANE_Android->showBanner();
    if (_delay_AD) {
        game::debugLog(holdBackMessage());
        return;
    }
    load_Android_Assemble_ad("Inmobi", interAd);
}

// Builds the network and its bridge for one named type, then optionally asks for an interstitial.
// An unknown type builds nothing and keeps the previous bridge, which the interstitial request at
// the end still uses.
void AneGlobal::load_Android_Assemble_ad(std::string_view type, std::string_view interAd) {
    _freezeLog = false;
    bool made = true;
    rt::AdNetworkSettings settings;
    if (type == "Inmobi") {
        log("type-Inmobi");
        settings.network = "inmobi";
        settings.id = Android_Assemble_Ad_ID;
    } else if (type == "Admob") {
        log("type-Admob");
        // Overwrites the id stored by Android_Assemble_Start, so a later "Inmobi" load would use
        // this one unless the start routine runs again.
        Android_Assemble_Ad_ID = SYS::settings().multinetAdmobPublisherId;
        settings.network = "admob";
        settings.id = Android_Assemble_Ad_ID;
    } else if (type == "Smaato") {
        log("type-Smaato");
        settings.network = "smaato";
        // This network is identified by two numbers instead of the id string; a malformed setting
        // arrives as not-a-number.
        settings.publisherId = number(SYS::settings().smaatoPublisherId);
        settings.adSpaceId = number(SYS::settings().smaatoAdSpaceId);
    } else {
        made = false;
    }
    if (made) {
        settings.allowLocation = true;
        settings.testMode = _testMode;
        settings.alignment = androidAssembleAlignment();
        adSetting = settings;
        adANE_network = rt::AdNetwork::create(runtime(), settings);
        _freezeLog = true;
        // Listeners hold a weak pointer because the hub owns the network object: a strong one
        // would form a cycle and keep both alive. It also means the hub itself must be owned by a
        // shared_ptr, or lock() returns null and the events are dropped.
        std::weak_ptr<AneGlobal> self = weak_from_this();
        adANE_network->addEventListener(
            rt::AdNetwork::LOADED,
            [self](rt::Event&) {
                if (auto hub = self.lock()) hub->log("AD_LOADED");
            },
            self);
        adANE_network->addEventListener(
            rt::AdNetwork::ERROR,
            [self](rt::Event& e) {
                auto hub = self.lock();
                if (!hub) return;
                hub->log("AD_ERROR");
                auto* err = dynamic_cast<rt::AdErrorEvent*>(&e);
                hub->log(err ? err->text : std::string(e.type()));
            },
            self);
        adANE_network->addEventListener(
            rt::AdNetwork::NO_AD,
            [self](rt::Event&) {
                if (auto hub = self.lock()) hub->log("NO_AD");
            },
            self);
        adANE_Android = rt::MultiNetBridge::create(runtime());
        adANE_Android->setNetwork(adANE_network);
    }
    game::debugLog("interAd -_-||| " + std::string(interAd));
    if (interAd != "ader" && adANE_Android) adANE_Android->showInterstitial();
}

// ---- iAd -------------------------------------------------------------------------------------

void AneGlobal::init_iAd() {
    // Set before the support checks, so hideAd and restoreAd take the iAd branch even when setup
    // stops early; their null checks then make them do nothing.
    Ad_platform = TYPE_IAD;
    setFullScreen();
    process_iOS_screen();
    _isForAndroid = false;
    // This local shares its name with the rt namespace. The rt:: uses below still compile because
    // lookup of a name before :: ignores variables.
    auto rt = runtime();
    if (!rt::IAdBridge::isSupported(rt)) {
        log("iAd is not supported on this platform.");
        return;
    }
    log("initializing iAd...");
    try {
        _iAd = rt::IAdBridge::create(rt);
    } catch (const std::exception& e) {
        log("ERROR:" + std::string(e.what()));
        return;
    }
    log("iAd is initialized.");
    log("Checking os level support...");
    // Returning here leaves _iAd set but without listeners, so later calls still reach the bridge
    // while its events go unlogged.
    if (!_iAd->isAvailable()) {
        log("this ios version doesn't have iAd extension.");
        return;
    }
    log("iAd is ready.");
    std::weak_ptr<AneGlobal> self = weak_from_this();
    for (auto kind : {rt::IAdBridge::BANNER_ACTION_BEGIN, rt::IAdBridge::BANNER_ACTION_END,
                      rt::IAdBridge::BANNER_LOADED, rt::IAdBridge::BANNER_FAILED,
                      rt::IAdBridge::INTER_ACTION_BEGIN, rt::IAdBridge::INTER_ACTION_END,
                      rt::IAdBridge::INTER_LOADED, rt::IAdBridge::INTER_UNLOADED,
                      rt::IAdBridge::INTER_FAILED}) {
        _iAd->addEventListener(
            kind,
            [self](rt::Event& e) {
                if (auto hub = self.lock()) hub->iAdEvent(e);
            },
            self);
    }
}

// Turns each bridge event into a log line. An event that isn't an IAdEvent is still logged, with
// false, code 0 and empty text in place of the missing details.
void AneGlobal::iAdEvent(rt::Event& e) {
    auto* a = dynamic_cast<rt::IAdEvent*>(&e);
    const bool leave = a && a->willLeave;
    const std::string code = a ? std::to_string(a->code) : "0";
    const std::string text = a ? a->text : "";
    const std::string& t = e.type();
    if (t == rt::IAdBridge::BANNER_ACTION_BEGIN)
        log("banner action begin, will leave?" + std::string(boolText(leave)));
    else if (t == rt::IAdBridge::BANNER_ACTION_END)
        log("banner action end.");
    else if (t == rt::IAdBridge::BANNER_LOADED)
        log("banner ad loaded.");
    else if (t == rt::IAdBridge::BANNER_FAILED)
        log("banner ad failed, code=" + code + ",msg=" + text);
    else if (t == rt::IAdBridge::INTER_ACTION_BEGIN)
        log("interstitial action begin, will leave?" + std::string(boolText(leave)));
    else if (t == rt::IAdBridge::INTER_ACTION_END)
        log("interstitial action end.");
    else if (t == rt::IAdBridge::INTER_LOADED)
        log("interstitial loaded.");
    else if (t == rt::IAdBridge::INTER_UNLOADED)
        log("interstitial unloaded.");
    else if (t == rt::IAdBridge::INTER_FAILED)
        log("interstitial failed, code=" + code + ",msg=" + text);
}

void AneGlobal::showBannerAdTop() {
    if (!init_iAd_done) {
        // Set before the attempt, so a failed setup is not retried by later banner calls. Both
        // banner methods share this flag, and whichever runs first does the setup.
        init_iAd_done = true;
        init_iAd();
    }
    if (_iAd) _iAd->createBanner(true, landscapeMode());
}

void AneGlobal::showBannerAdBottom() {
    if (!init_iAd_done) {
        init_iAd_done = true;
        init_iAd();
    }
    // The first argument picks the edge: false here for the bottom, true in showBannerAdTop.
    if (_iAd) _iAd->createBanner(false, landscapeMode());
}

void AneGlobal::bannerVisibilityOn() {
    log("set visibility on.");
    if (_iAd) _iAd->setBannerVisibility(true, true);
}

void AneGlobal::bannerVisibilityOff() {
    log("set visibility off.");
    if (_iAd) _iAd->setBannerVisibility(false, true);
}

void AneGlobal::destroyBannerAd() {
    log("destroying banner.");
    if (_iAd) _iAd->destroyBanner();
}

void AneGlobal::showInterstitital() {
    log("showing interstitial...");
    if (_iAd) _iAd->showInterstitial();
}

// ---- Native AdMob ----------------------------------------------------------------------------

void AneGlobal::initAd(std::optional<std::string> adID, double ad_x, double ad_y) {
    setFullScreen();
    Ad_platform = TYPE_ADMOB;
    if (!adID) {
        game::debugLog(std::string(58, '*'));
        game::debugLog("缺少adID，将使用缺省值做测试用");
        game::debugLog(std::string(75, '*'));
        adID = isForAndroid() ? SYS::settings().admobTestIdAndroid : SYS::settings().admobTestIdIos;
    }
    // Scales the 320 by 50 banner to device pixels. At 320 dpi the density is 2, giving 640 by
    // 100; at 240 dpi it is 1.5, giving 480 by 75.
    screenDensity = device().dpi() / 160.0;
    const double w = getScreenWidth(), h = getScreenHeight();
    if (_isForAndroid) {
        _adWidth = static_cast<int>(std::trunc(320 * screenDensity));
        _adHeight = static_cast<int>(std::trunc(50 * screenDensity));
        // Not-a-number means "centre on this axis": a 640 pixel banner on a 1080 pixel wide screen
        // starts at 220. A real 0 is kept as the edge.
        if (std::isnan(ad_x)) ad_x = (w - _adWidth) / 2;
        if (std::isnan(ad_y)) ad_y = (h - _adHeight) / 2;
        _adMobAndroid = rt::AdMobAndroidBridge::create(runtime());
        _adMobAndroid->setUnitId(*adID);
        // The flag is inverted for this bridge, while the iOS one takes _testMode directly.
        _adMobAndroid->setAdMode(!_testMode);
        _adMobAndroid->setup(ad_x, ad_y, _adWidth, _adHeight);
    } else {
        process_iOS_screen();
        _adMobiOS = rt::AdMobIosBridge::create(runtime(), *adID, _testMode);
        // The area decides the size: 640 by 960 is 614400 and still small, while 768 by 1024 is
        // 786432 and gets the 728 by 90 banner.
        const bool small = w * h < 614401;
        _adWidth = small ? 320 : 728;
        _adHeight = small ? 50 : 90;
        _adMobiOS->setSize(_adWidth, _adHeight);
    }
}

void AneGlobal::showAd(bool showAdBlock, double ad_x, double ad_y, std::string_view market,
                       bool ad1stRun) {
    (void)market;  // the market changes nothing here
    _showAdBlock = showAdBlock;
    _ad1stRun = ad1stRun;
    // A repeat run goes by Ad_platform in restoreAd and ignores the position. The first-run path
    // below looks only at the AdMob bridges.
    if (!ad1stRun) {
        restoreAd(showAdBlock);
        return;
    }
    if (_isForAndroid) {
        const double w = getScreenWidth(), h = getScreenHeight();
        if (std::isnan(ad_x)) ad_x = (w - _adWidth) / 2;
        if (std::isnan(ad_y)) ad_y = (h - _adHeight) / 2;
        if (_adMobAndroid) _adMobAndroid->show(ad_x, ad_y, _adWidth, _adHeight);
    } else if (_adMobiOS) {
        auto [x, y] = iosBannerOrigin(ad_x, ad_y);
        _adMobiOS->setPosition(x, y);
        _adMobiOS->show();
    }
    if (showAdBlock) showAdmobBlock();
}

// ---- The tap-to-close overlay ----------------------------------------------------------------

void AneGlobal::showAdmobBlock() {
    auto stage = getStage();
    if (admobBlock) {
        admobBlock->setVisible(true);
        return;
    }
    // Leaves admobBlock null when there is no stage yet, so a later call can still build it.
    if (!stage) return;
    admobBlock = std::make_shared<rt::Container>();
    admobBlock->setName("admobBlock");
    admobBlock->addChild(std::make_shared<rt::Shape>(std::make_shared<rt::RectArt>(
        rt::Rect{0, 0, stage->stageWidth(), stage->stageHeight()}, 0xb3000000)));
    const std::string lang = getSysLang(false);
    std::string text = "Tap the screen to close Ad";
    if (lang == "zh-CN")
        text = "轻触屏幕关闭广告";
    else if (lang == "zh-TW")
        text = "輕觸螢幕關閉廣告";
    tf = std::make_shared<rt::TextField>();
    rt::TextFormat format;
    format.size = 30;
    format.color = 0xffffffff;
    tf->setFormat(format);
    tf->setFieldSize(1200, 40);
    tf->setX(50);
    tf->setY(50);
    tf->setText(text);
    admobBlock->addChild(tf);
    // Makes the container the click target instead of the shape or the text, so a tap anywhere on
    // it counts as one on the overlay.
    admobBlock->setMouseChildren(false);
    stage->addChild(admobBlock);
    if (auto rt = runtime()) rt->trace().write("overlay", "show", {text});
    std::weak_ptr<AneGlobal> self = weak_from_this();
    admobBlock->addEventListener(
        rt::Event::CLICK,
        [self](rt::Event&) {
            if (auto hub = self.lock()) hub->removeAdmobBlock();
        },
        self);
}

void AneGlobal::removeAdmobBlock() {
    // Not redundant with hideAd, which returns at once on Windows before touching the overlay;
    // without this line a tap there would not close it.
    if (admobBlock) admobBlock->setVisible(false);
    hideAd();
    game::debugLog("removeAdmobBlock");
}

}  // namespace mobile
