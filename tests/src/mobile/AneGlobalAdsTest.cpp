/*
 * Checks how the ad hub picks, shows, hides and restores banners across several ad networks. A
 * test chooses a device profile, sets identifiers where a network needs them, makes the hub calls
 * and moves the scheduler on so that ads can arrive. Results are read from trace lines, console
 * lines and the named objects on the stage. The profile comes first because the platform decides
 * which calls take effect, and the date gate must be set before the start it holds back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "display/Container.h"
#include "display/TextField.h"
#include "mobile/AneGlobal.h"
#include "src/mobile/HubFixture.h"

namespace {

using Lines = std::vector<std::string>;
using mobile::AneGlobal;

class AdsTest : public hubtest::HubFixture {
  protected:
    // No two identifiers are alike, so a test can tell which one the hub took.
    void configureIds() {
        mayday::AdSettings ads;
        ads.multinetInmobiAppId = "89abcdef0123456789abcdef01234567";
        ads.multinetAdmobPublisherId = "a1b2c3d4e5f6a7b";
        ads.smaatoPublisherId = "923456789";
        ads.smaatoAdSpaceId = "65432109";
        ads.admobTestIdAndroid = "a14e0000000000a";
        ads.admobTestIdIos = "a14e0000000000b";
        mobile::SYS::configure(ads);
    }
    void advance(double ms) { runtime->scheduler().advanceBy(ms); }
    int count(const std::string& prefix) const {
        // Matches the start of a line, so "multinet." counts that whole family and a longer prefix
        // a single kind.
        return static_cast<int>(std::count_if(
            trace.begin(), trace.end(), [&](const auto& l) { return l.rfind(prefix, 0) == 0; }));
    }
    std::shared_ptr<rt::DisplayObject> onStage(const std::string& name) {
        return stage().getChildByName(name);
    }
    // A banner that was never made and one that is hidden both count as not shown.
    bool shown(const std::string& name) {
        auto o = onStage(name);
        return o && o->visible();
    }
    // The game's start-up, menu banner and game start, as the root makes them.
    void startUpMenuAndGame() {
        hub().init_pellam_init();
        // Only the iOS profiles get past this test. The gate is set before the start, which
        // consults it.
        if (!hub().isWindows() && !hub().isForAndroid()) {
            hub().show_ad_at(2016, 1, 1);
            hub().MoGo_iOS("high", false, 0, 0, "", std::string(32, '1'), std::string(32, '2'));
        }
        // Gives the banner time to arrive before the menu and the hide. The hide stays last
        // because tests read its effect from the end of the trace.
        advance(1000);
        hub().pellam_showBanner(7);
        hub().hideAd();
    }
};

TEST_F(AdsTest, TheGameStartHidesTheActiveBackEndsBannerOnly) {
    useDevice("android");
    startUpMenuAndGame();
    EXPECT_EQ(trace.back(), "rotation.hideBanner");
    EXPECT_FALSE(shown("rotationBanner"));
    // The rotation has no restore; the menu's own request brings the banner back.
    hub().restoreAd();
    EXPECT_FALSE(shown("rotationBanner"));
    hub().pellam_showBanner(7);
    EXPECT_TRUE(shown("rotationBanner"));

    useDevice("iphone");
    // The day before the gate of 2016-01-01, so no interstitial adds its own lines to the trace.
    runtime->device().setDate({2015, 12, 31});
    startUpMenuAndGame();
    // On iOS the MoGo_iOS start came after the rotation's set-up, so the hide goes to that banner
    // and the rotation's stays up. The zero also relies on useDevice() beginning a new trace, as
    // the Android half did log a hide.
    EXPECT_EQ(count("rotation.hideBanner"), 0);
    EXPECT_TRUE(shown("rotationBanner"));
    EXPECT_EQ(trace.back(), "mogo.ios.hidden true");
    EXPECT_FALSE(shown("mogoBanner"));
    hub().restoreAd();
    EXPECT_TRUE(shown("mogoBanner"));
}

TEST_F(AdsTest, TheDesktopBuildNeverHidesOrRestores) {
    // No useDevice() call: the fixture begins as the desktop build.
    startUpMenuAndGame();
    hub().restoreAd(true);
    EXPECT_EQ(count("rotation.hideBanner"), 0);
    EXPECT_FALSE(onStage("admobBlock"));
}

TEST_F(AdsTest, TheMultiNetworkStartAlignsByItsOriginAndShowsNoBannerTheFirstTime) {
    struct Case {
        double x, y;
        int alignment;
    };
    // An x of 0 adds 16 and a y of 0 adds 1, while another number or NaN adds nothing. So {0, 0}
    // gives 16 + 1 = 17, {5, 0} gives 1 and {0, NAN} gives 16.
    for (const Case c : {Case{0, 0, 17}, Case{NAN, NAN, 0}, Case{5, 0, 1}, Case{0, NAN, 16}}) {
        SCOPED_TRACE(std::to_string(c.alignment));
        useDevice("android");
        configureIds();
        hub().Android_Assemble_Start(false, c.x, c.y);
        EXPECT_EQ(hub().androidAssembleAlignment(), c.alignment);
        EXPECT_EQ(hub().Android_Assemble_Ad_ID, "89abcdef0123456789abcdef01234567");
        EXPECT_EQ(count("multinet.showBanner"), 0);
        EXPECT_EQ(count("multinet.interstitial"), 0) << "\"ader\" asks for none";
        EXPECT_TRUE(hub().adANE_Android);
    }
    // The last device of the loop has already started once, so this second start does show a
    // banner, and naming "inmobi" in place of "ader" asks for an interstitial too.
    hub().Android_Assemble_Start(false, NAN, NAN, "cn", std::nullopt, "inmobi");
    EXPECT_EQ(count("multinet.showBanner"), 1);
    EXPECT_EQ(count("multinet.interstitial"), 1);
}

TEST_F(AdsTest, AnAdMobLoadLeavesItsPublisherIdForTheNextInMobiLoad) {
    useDevice("android");
    configureIds();
    hub().load_Android_Assemble_ad("Admob", "other");
    EXPECT_EQ(hub().Android_Assemble_Ad_ID, "a1b2c3d4e5f6a7b");
    EXPECT_EQ(count("multinet.interstitial"), 1);
    // The InMobi load takes whatever Android_Assemble_Ad_ID holds, and the AdMob load before it
    // has overwritten the InMobi id there. Swapping the two loads would change the result.
    hub().load_Android_Assemble_ad("Inmobi");
    EXPECT_EQ(hub().adSetting.id, "a1b2c3d4e5f6a7b");
    hub().load_Android_Assemble_ad("Smaato");
    // Smaato's identifiers are configured as text but kept as numbers.
    EXPECT_EQ(hub().adSetting.publisherId, 923456789);
    EXPECT_EQ(hub().adSetting.adSpaceId, 65432109);
    // The console keeps the network line; the load froze it.
    EXPECT_EQ(hub().logText()->text(), "type-Smaato");
    // Emptied so that the next check sees only what an unknown network name causes, which is
    // nothing.
    trace.clear();
    hub().load_Android_Assemble_ad("Nope", "ader");
    EXPECT_TRUE(trace.empty());
}

TEST_F(AdsTest, TheMultiNetworkStartIsHeldBackByTheDateGate) {
    useDevice("android");
    // Before the gate of 2016-01-01, so the start leaves no multinet line at all.
    runtime->device().setDate({2015, 6, 1});
    hub().show_ad_at(2016, 1, 1);
    hub().Android_Assemble_Start();
    EXPECT_EQ(count("multinet."), 0);
}

TEST_F(AdsTest, TheOverlayTextFollowsTheUnfoldedLanguageAndATapClosesItWithTheBanner) {
    struct Case {
        const char* lang;
        const char* text;
    };
    for (const Case c :
         {Case{"en", "Tap the screen to close Ad"}, Case{"zh-CN", "轻触屏幕关闭广告"},
          Case{"zh-TW", "輕觸螢幕關閉廣告"}, Case{"zh-HK", "Tap the screen to close Ad"}}) {
        SCOPED_TRACE(c.lang);
        useDevice("android", c.lang);
        configureIds();
        hub().initAd();
        hub().showAd(true);
        ASSERT_TRUE(hub().tf);
        EXPECT_EQ(hub().tf->text(), c.text);
        EXPECT_TRUE(shown("admobBlock"));
    }
    // From here on the hub is the one left by the loop's last case.
    EXPECT_EQ(hub()._adWidth, 640);
    EXPECT_EQ(hub()._adHeight, 100);
    EXPECT_TRUE(shown("admobBanner"));
    rt::Event click(rt::Event::CLICK);
    // One tap on the overlay has three effects: the overlay goes, the ad is deactivated and the
    // banner under it is hidden.
    onStage("admobBlock")->dispatchEvent(click);
    EXPECT_FALSE(shown("admobBlock"));
    EXPECT_EQ(trace.back(), "admob.android.deactivate");
    EXPECT_FALSE(shown("admobBanner"));
    // Built once: shown again, not built again.
    hub().restoreAd(true);
    EXPECT_TRUE(shown("admobBlock"));
    EXPECT_TRUE(shown("admobBanner"));
    EXPECT_EQ(count("overlay.show"), 1);
    hub().hideAd();
    EXPECT_FALSE(shown("admobBlock"));
}

TEST_F(AdsTest, TheIosAdMobSizeDependsOnTheScreen) {
    for (auto [profile, w] : {std::pair{"iphone", 320}, std::pair{"iphone5", 728}}) {
        useDevice(profile);
        EXPECT_FALSE(hub().isForAndroid());
        hub().initAd(std::string("id"));
        EXPECT_EQ(hub()._adWidth, w) << profile;
    }
}

TEST_F(AdsTest, IAdOnADeviceWithoutItSaysSoOnceAndAsksForNothing) {
    useDevice("android");
    hub().showBannerAdTop();
    // The second call repeats the request so that the count below can show the message is printed
    // once.
    hub().showBannerAdBottom();
    EXPECT_EQ(std::count(console.begin(), console.end(), "iAd is not supported on this platform."),
              1);
    EXPECT_EQ(count("iad.banner"), 0);
    // The platform is recorded even where iAd is not supported.
    EXPECT_EQ(hub().Ad_platform, AneGlobal::TYPE_IAD);
}

TEST_F(AdsTest, IAdOnIosMakesItsBannerAndLogsItsEvents) {
    useDevice("ipad");
    hub().showBannerAdBottom();
    EXPECT_EQ(count("iad.banner bottom"), 1);
    // The banner is asked for at once, but its ad arrives only as the scheduler moves on.
    advance(1000);
    EXPECT_EQ(console.back(), "banner ad loaded.");
    hub().hideAd();
    EXPECT_EQ(trace.back(), "iad.visibility false true");
    hub().restoreAd();
    EXPECT_EQ(count("iad.visibility true true"), 1);
}

}  // namespace
