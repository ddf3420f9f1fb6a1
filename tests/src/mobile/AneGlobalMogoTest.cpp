/*
 * Checks the hub's AdsMogo banners and interstitials on iOS, Android and desktop, together with
 * the date gate that holds ads back. Each test picks a device and its date, usually sets the gate,
 * starts the ads and then steps the scheduler, since the network check, the arriving banner and
 * the interstitial come one after another in time. Trace lines show what was asked of the ad back
 * end, and the stage and the hub's public fields show what came of it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "display/Container.h"
#include "mobile/AneGlobal.h"
#include "src/mobile/HubFixture.h"

namespace {

using Lines = std::vector<std::string>;
using mobile::AneGlobal;

// An iOS (or other) device whose clock reads `date`, with the game's AdsMogo keys.
class MogoTest : public hubtest::HubFixture {
  protected:
    // The device is chosen first, then its clock and keys are set. Each key repeats a different
    // digit, so a trace line shows which one was used.
    void useDeviceOn(const std::string& profile, rt::Date date) {
        useDevice(profile);
        runtime->device().setDate(date);
        mayday::AdSettings ads;
        ads.mogoIphoneKey = std::string(32, '1');
        ads.mogoIpadKey = std::string(32, '2');
        ads.mogoEnIphoneKey = std::string(32, '3');
        ads.mogoAndroidKey = std::string(32, '7');
        ads.probeAddress = "https://probe.example/";
        mobile::SYS::configure(ads);
    }
    // The game's iOS start-up: detection (through the read), the gate, the start.
    void gameStart() {
        EXPECT_FALSE(hub().isForAndroid());
        hub().show_ad_at(2016, 1, 1);
        hub().MoGo_iOS("high", false, 0, 0, "", std::string(32, '1'), std::string(32, '2'));
    }
    void advance(double ms) { runtime->scheduler().advanceBy(ms); }
    bool traced(const std::string& line) const {
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    }
    int count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(
            trace.begin(), trace.end(), [&](const auto& l) { return l.rfind(prefix, 0) == 0; }));
    }
    std::shared_ptr<rt::DisplayObject> onStage(const std::string& name) {
        return stage().getChildByName(name);
    }
};

TEST_F(MogoTest, TheDateGateRefusesBadDatesWithItsThreeMessagesAndStoresNothing) {
    struct Case {
        // A refused date and the exact text thrown for it. Month and day are tried just outside
        // both ends of their ranges, 0 and 13, 0 and 32.
        int year, month, date;
        const char* message;
    };
    const Case cases[] = {
        {2013, 1, 1, "现在已经是2014年了 (#‵′)凸"},
        {2016, 0, 1, "月份哪能小于1或者大于12？耍我呢？(#‵′)凸"},
        {2016, 13, 1, "月份哪能小于1或者大于12？耍我呢？(#‵′)凸"},
        {2016, 1, 0, "日期哪能小于1或者大于31？(#‵′)凸"},
        {2016, 1, 32, "日期哪能小于1或者大于31？(#‵′)凸"},
        // The year is checked first.
        {2000, 13, 40, "现在已经是2014年了 (#‵′)凸"},
    };
    useDeviceOn("iphone", {2015, 6, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.date));
        try {
            hub().show_ad_at(c.year, c.month, c.date);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // The date is checked before it is stored. Had one of the 2016 dates been kept, today's
        // 2015-06-01 would come before it and delayAD() would be true.
        EXPECT_EQ(hub().assign_year, "");
        EXPECT_FALSE(hub().delayAD());
    }
}

TEST_F(MogoTest, TheGateHoldsBackOnlyBeforeItsDayAndNeverLetsGo) {
    struct Case {
        rt::Date today;
        bool held;
    };
    // The gate is 2016-01-01 and that day itself is let through. 2014-02-28 has a later month and
    // day than the gate, so it is held only if the year decides first.
    for (const Case c : {Case{{2015, 12, 31}, true}, Case{{2016, 1, 1}, false},
                         Case{{2016, 1, 2}, false}, Case{{2014, 2, 28}, true}}) {
        SCOPED_TRACE(c.today.text());
        useDeviceOn("iphone", c.today);
        hub().show_ad_at(2016, 1, 1);
        EXPECT_EQ(hub().delayAD(), c.held);
    }
    useDeviceOn("iphone", {2015, 12, 31});
    hub().show_ad_at(2016, 2, 31);  // any day up to 31 is accepted in any month
    // Months are stored as two digits, so 2 becomes "02".
    EXPECT_EQ(hub().assign_month, "02");
    EXPECT_TRUE(hub().delayAD());
    // This gate has long passed on 2015-12-31, yet the hold set by the earlier call stays.
    hub().show_ad_at(2014, 1, 1);
    EXPECT_TRUE(hub().delayAD());
}

TEST_F(MogoTest, OnlineTheBannerComesAndTheInterstitialFollowsTwoSecondsLater) {
    useDeviceOn("iphone", {2016, 1, 1});
    gameStart();
    EXPECT_EQ(hub().Ad_platform, AneGlobal::TYPE_ADSMOGO);
    EXPECT_FALSE(hub().MoGo_iOS_banner_initlized) << "the check reports after the start";
    // The network check answers within this step, and only then is the banner set up.
    advance(100);
    EXPECT_TRUE(hub().MoGo_iOS_banner_initlized);
    // An iPhone gets the first key and type 1; the iPad test expects the second key and type 2.
    EXPECT_TRUE(traced("mogo.ios.setupBanner \"" + std::string(32, '1') + "\" 1 false"));
    EXPECT_TRUE(traced("mogo.ios.hidden false"));
    advance(1000);
    EXPECT_TRUE(onStage("mogoBanner"));
    EXPECT_TRUE(traced("mogo.ios.origin 0 0"));
    EXPECT_EQ(count("mogo.ios.interstitial"), 0);
    // The clock now reaches 100 + 1000 + 1000 = 2100 ms, just past the two seconds the
    // interstitial waits.
    advance(1000);
    EXPECT_EQ(count("mogo.ios.interstitial"), 1);
    EXPECT_TRUE(onStage("mogoInterstitial"));
}

TEST_F(MogoTest, BeforeTheGateTheBannerComesWithoutAnInterstitial) {
    useDeviceOn("iphone", {2015, 12, 31});
    gameStart();
    // Far beyond the two-second wait, so a late interstitial would have shown up.
    advance(10000);
    EXPECT_TRUE(onStage("mogoBanner"));
    EXPECT_EQ(count("mogo.ios.interstitial"), 0);
    EXPECT_EQ(hub().iOS_inter_show_count, 0u);
}

TEST_F(MogoTest, OfflineNothingComesUntilTheNetworkIsBack) {
    useDeviceOn("ipad", {2016, 1, 1});
    // Must come before the start, whose network check would otherwise succeed.
    runtime->network().setReachable(false);
    gameStart();
    advance(5000);
    EXPECT_FALSE(hub().internet_available);
    EXPECT_FALSE(hub().MoGo_iOS_banner_initlized);
    EXPECT_EQ(count("mogo.ios"), 0);
    // The change is reported at once: the checks below pass without moving the scheduler.
    runtime->network().setReachable(true);
    EXPECT_TRUE(hub().internet_available);
    EXPECT_TRUE(traced("mogo.ios.setupBanner \"" + std::string(32, '2') + "\" 2 false"));
    advance(2500);
    EXPECT_TRUE(onStage("mogoBanner"));
    EXPECT_EQ(count("mogo.ios.interstitial"), 1);
}

TEST_F(MogoTest, EveryFrequencythCallShowsOneInterstitialAndZeroNeverDoes) {
    // Before the gate, the start brings no interstitial of its own, so the call count begins at
    // zero.
    useDeviceOn("iphone", {2015, 1, 1});
    gameStart();
    advance(3000);
    trace.clear();
    // With a frequency of 3 the first two calls only count. The third matches, asks for the
    // interstitial and sets the count back to 0.
    for (int i = 0; i < 3; ++i) hub().show_MoGo_iOS_inter(3);
    EXPECT_EQ(hub().iOS_inter_show_count, 0u);
    // The ad is due 2000 ms after the matching call: nothing at 1999, one at 2000.
    advance(1999);
    EXPECT_EQ(count("mogo.ios.interstitial"), 0);
    advance(1);
    EXPECT_EQ(count("mogo.ios.interstitial"), 1);
    // The count runs from 1 to 5 and never equals 0, so no call matches and nothing resets it.
    for (int i = 0; i < 5; ++i) hub().show_MoGo_iOS_inter(0);
    advance(5000);
    EXPECT_EQ(count("mogo.ios.interstitial"), 1);
    EXPECT_EQ(hub().iOS_inter_show_count, 5u) << "only an exact match resets the count";
}

TEST_F(MogoTest, AHideBeforeTheBannerExistsTakesEffectWhenItsFirstAdArrives) {
    useDeviceOn("iphone", {2015, 1, 1});
    gameStart();
    // There is no banner to hide yet, so the wish is kept in should_Hide_MoGo_Banner.
    hub().hide_MoGo_Banner();
    EXPECT_TRUE(hub().should_Hide_MoGo_Banner);
    advance(100);
    // The relay shows the new banner; the arriving ad hides it again.
    EXPECT_TRUE(traced("mogo.ios.hidden false"));
    // The first ad arrives here, and using up the pending hide clears the flag.
    advance(1000);
    EXPECT_FALSE(hub().should_Hide_MoGo_Banner);
    EXPECT_EQ(trace.back(), "mogo.ios.hidden true");
    ASSERT_TRUE(onStage("mogoBanner"));
    EXPECT_FALSE(onStage("mogoBanner")->visible());
    hub().restore_MoGo_iOS_Banner();
    EXPECT_TRUE(onStage("mogoBanner")->visible());
}

TEST_F(MogoTest, ARestoreOrANewStartClearsThePendingHide) {
    useDeviceOn("iphone", {2015, 1, 1});
    hub().hide_MoGo_Banner();
    hub().restore_MoGo_iOS_Banner();
    EXPECT_FALSE(hub().should_Hide_MoGo_Banner);
    hub().hide_MoGo_Banner();
    // A start drops a hide that was asked for before it, unlike the hide made after the start in
    // the test above.
    gameStart();
    EXPECT_FALSE(hub().should_Hide_MoGo_Banner);
}

TEST_F(MogoTest, TheDesktopBuildStopsEarlyAndOnlyRemembersTheHide) {
    useDeviceOn("desktop", {2016, 1, 1});
    hub().MoGo_iOS("high", false, 0, 0, "", "k", "k");
    hub().MoGo_Android("high");
    hub().hide_MoGo_Banner();
    advance(5000);
    EXPECT_TRUE(hub().should_Hide_MoGo_Banner);
    // Neither start got as far as the network check or the ad back end.
    EXPECT_EQ(count("reach."), 0);
    EXPECT_EQ(count("mogo."), 0);
    EXPECT_EQ(hub().Ad_platform, AneGlobal::TYPE_ANDROID_ASSEMBLE);
}

TEST_F(MogoTest, AndroidStartPlacesTheBannerAndTheToggleHidesItForGood) {
    useDeviceOn("android", {2015, 1, 1});
    hub().show_ad_at(2016, 1, 1);
    // Drops the lines logged so far, so that those taken below come from the start.
    log.take();
    hub().MoGo_Android("medium", false, 3);
    EXPECT_TRUE(traced("mogo.android.banner \"" + std::string(32, '7') + "\""));
    EXPECT_TRUE(traced("mogo.android.place 3 0"));
    EXPECT_TRUE(hub().MoGo_Android_banner_initlized);
    const auto lines = log.take();
    // On Android a date before the gate is logged, with month and day padded to two digits, but
    // the banner is placed all the same.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "##########广告设定了在时间 2016年01月01日之前不显示###########"),
              lines.end());
    advance(1000);
    ASSERT_TRUE(onStage("mogoAndroidBanner"));
    hub().AutoToggleBanner(1);
    advance(4000);  // hide, hide, hide, restore (iOS only)
    // The fourth step restores and sets the toggle back to 0. That restore does nothing on
    // Android, so the banner stays hidden.
    EXPECT_EQ(hub().bannerToggle, 0u);
    EXPECT_FALSE(onStage("mogoAndroidBanner")->visible());
    hub().show_Mogo_Android_inter();
    hub().show_Mogo_Android_inter();
    EXPECT_EQ(count("mogo.android.showInterstitial"), 1);
}

TEST_F(MogoTest, AnUnknownPositionMakesNoPlacement) {
    useDeviceOn("android", {2016, 1, 1});
    hub().MoGo_Android("high", false, 6);
    // Position 3 is placed in the test above; 6 is skipped without an error, and the banner still
    // counts as initialized.
    EXPECT_EQ(count("mogo.android.place"), 0);
    EXPECT_TRUE(hub().MoGo_Android_banner_initlized);
}

}  // namespace
