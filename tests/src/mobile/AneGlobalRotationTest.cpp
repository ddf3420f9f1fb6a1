/*
 * Checks the hub's rotation back end, which serves banners and interstitials from two networks.
 * Every request depends on init_pellam_init(), which creates the manager, hands it the identifiers
 * for the platform and asks for a first interstitial. Tests compare the trace lines with what
 * appears on the stage: phones get real objects there, the desktop build leaves only the trace.
 */
#include <gtest/gtest.h>

#include "display/Container.h"
#include "mobile/AneGlobal.h"
#include "src/mobile/HubFixture.h"

namespace {

using Lines = std::vector<std::string>;
using mobile::AneGlobal;

class RotationTest : public hubtest::HubFixture {
  protected:
    void configureIds() {
        mayday::AdSettings ads;
        // The Android and iOS identifiers share no value, so the configure line shows which set
        // was taken. Both iOS AdMob entries hold the same one.
        ads.admobBannerId = "ca-app-pub-1111111111111111/2222222222";
        ads.admobInterstitialId = "ca-app-pub-1111111111111111/3333333333";
        ads.inmobiAppId = "0123456789abcdef0123456789abcdef";
        ads.admobBannerIdIos = "ca-app-pub-4444444444444444/5555555555";
        ads.admobInterstitialIdIos = "ca-app-pub-4444444444444444/5555555555";
        ads.inmobiAppIdIos = "fedcba9876543210fedcba9876543210";
        mobile::SYS::configure(ads);
    }
    std::shared_ptr<rt::DisplayObject> banner() { return stage().getChildByName("rotationBanner"); }
};

TEST_F(RotationTest, SetUpHandsBothNetworksInOrderAndAsksForAnInterstitial) {
    configureIds();
    EXPECT_FALSE(hub().adManager);
    hub().init_pellam_init();
    EXPECT_EQ(takeTrace(),
              (Lines{"rotation.configure admob 10 \"ca-app-pub-1111111111111111/2222222222\" "
                     "\"ca-app-pub-1111111111111111/3333333333\" 5 inmobi 10 "
                     "\"0123456789abcdef0123456789abcdef\"",
                     "rotation.interstitial"}));
    EXPECT_TRUE(hub().adManager);
    EXPECT_EQ(hub().Ad_platform, AneGlobal::TYPE_PELLAM);
}

TEST_F(RotationTest, IosTakesTheIosIdentifiersByTheMakerText) {
    useDevice("ipad");
    configureIds();
    hub().init_pellam_init();
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace[0].find("\"ca-app-pub-4444444444444444/5555555555\" 5 inmobi 10 "
                            "\"fedcba9876543210fedcba9876543210\""),
              std::string::npos)
        << trace[0];
}

TEST_F(RotationTest, RequestsBeforeTheSetUpDoNothing) {
    useDevice("android");
    // Without a manager both requests are dropped, not kept for later.
    hub().pellam_showBanner(7);
    hub().init_pellam_inter();
    EXPECT_TRUE(takeTrace().empty());
    EXPECT_FALSE(banner());
}

TEST_F(RotationTest, BannerGoesSizeFirstAndSitsAtItsGridPlaceOnPhones) {
    useDevice("android");
    hub().init_pellam_init();
    takeTrace();
    hub().pellam_showBanner(7);
    hub().pellam_showBanner(3, 2);
    // The position is the first argument and the size, 0 by default, the second, but the trace
    // prints the size first: (3, 2) becomes "2 3".
    EXPECT_EQ(takeTrace(), (Lines{"rotation.banner 0 7", "rotation.banner 2 3"}));
    ASSERT_TRUE(banner());
    // Place 3 is the top right corner: the stage is 640 wide and the banner 320, so x is 320.
    EXPECT_EQ(banner()->x(), 640 - 320);
    EXPECT_EQ(banner()->y(), 0);
    // Asking again moves the banner to place 7, bottom left, where y is 480 - 50 = 430.
    hub().pellam_showBanner(7);
    EXPECT_EQ(banner()->x(), 0);
    EXPECT_EQ(banner()->y(), 480 - 50);
}

TEST_F(RotationTest, TheDesktopBuildOnlyTraces) {
    hub().init_pellam_init();
    hub().pellam_showBanner(7);
    hub().init_pellam_inter();
    // Two lines from the set-up, configure and interstitial, then one for the banner and one for
    // the second interstitial.
    EXPECT_EQ(trace.size(), 4u);
    EXPECT_FALSE(banner());
    EXPECT_FALSE(stage().getChildByName("rotationInterstitial"));
}

TEST_F(RotationTest, TheFirstInterstitialIsCachedAndTheNextCoversTheStageUntilClicked) {
    useDevice("iphone");
    hub().init_pellam_init();
    // The set-up has asked for an interstitial already, but that one is only fetched, not shown.
    EXPECT_FALSE(stage().getChildByName("rotationInterstitial"));
    hub().init_pellam_inter();
    auto cover = stage().getChildByName("rotationInterstitial");
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->width(), 640);
    EXPECT_EQ(cover->height(), 480);
    rt::Event click(rt::Event::CLICK);
    cover->dispatchEvent(click);
    EXPECT_FALSE(stage().getChildByName("rotationInterstitial"));
}

}  // namespace
