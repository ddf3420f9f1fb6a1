/*
 * Checks the hub that AneGlobal::getIns() hands out: its single instance, its answers about the
 * device, the stage set-up, the text console and the placing of ad banners. HubFixture gives each
 * test a new desktop platform and no hub yet, so the first hub() call makes one; calling useDevice
 * again replaces the platform and drops the hub with its settings. Results are read from return
 * values, the stage, and three recorders: the trace, the console lines and the captured debug log.
 * useDevice empties the first two but not the debug log, so log.take() returns whatever has
 * gathered since the last take.
 */
#include "mobile/AneGlobal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "display/TextField.h"
#include "src/mobile/HubFixture.h"

namespace {

using Lines = std::vector<std::string>;
using hubtest::HubFixture;
using mobile::AneGlobal;

class AneGlobalTest : public HubFixture {};

TEST_F(AneGlobalTest, ASecondHubIsRefusedAndTheFirstStays) {
    AneGlobal& first = hub();
    first.vantorMission = true;
    // EXPECT_THROW cannot compare the message, so the exception is caught by hand; FAIL() covers
    // the case where nothing is thrown.
    try {
        AneGlobal second;
        FAIL() << "a second hub was made";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "AneGlobal ins exists already");
    }
    // The address shows that the hub was not replaced, and the flag shows that the refused
    // constructor did not reset its fields.
    EXPECT_EQ(&hub(), &first);
    EXPECT_TRUE(hub().vantorMission);
}

TEST_F(AneGlobalTest, ConstructingBeforeAnyUseMakesTheHubAndStillRefuses) {
    // SetUp dropped any earlier hub and nothing has called hub() since, so this constructor is the
    // first use of the class and must throw even so.
    EXPECT_THROW(AneGlobal(), std::runtime_error);
    // The class's first use made the hub, which is there afterwards.
    AneGlobal& made = hub();
    EXPECT_THROW(AneGlobal(), std::runtime_error);
    EXPECT_EQ(&hub(), &made);
}

// One device profile and the answer expected to each question. The flags are separate: the desktop
// says no to isAndroid() but yes to isForAndroid().
struct DeviceCase {
    std::string profile;
    bool ios, android, windows, ipad, forAndroid;
};

// GoogleTest prints a parameter through this operator, so a failing row is reported by its profile
// name and not as raw bytes.
std::ostream& operator<<(std::ostream& out, const DeviceCase& c) {
    return out << c.profile;
}

class OsTestsTest : public HubFixture, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(OsTestsTest, AnswerAsTheDeviceWould) {
    const auto& c = GetParam();
    useDevice(c.profile);
    EXPECT_EQ(hub().isIOS(), c.ios);
    EXPECT_EQ(hub().isAndroid(), c.android);
    EXPECT_EQ(hub().isWindows(), c.windows);
    EXPECT_EQ(hub().isIpad(), c.ipad);
    EXPECT_EQ(hub().isForAndroid(), c.forAndroid);
}

// The flags in each row follow the field order: ios, android, windows, ipad, forAndroid. The ipad
// row sets both ios and ipad, since the narrower answer does not replace the wider one.
INSTANTIATE_TEST_SUITE_P(Profiles, OsTestsTest,
                         ::testing::Values(DeviceCase{"desktop", false, false, true, false, true},
                                           DeviceCase{"android", false, true, false, false, true},
                                           DeviceCase{"iphone", true, false, false, false, false},
                                           DeviceCase{"iphone5", true, false, false, false, false},
                                           DeviceCase{"ipad", true, false, false, true, false},
                                           DeviceCase{"host", false, true, false, false, true}));

TEST_F(AneGlobalTest, TheDesktopBuildTakesTheAndroidPathWithoutTheFullScreenSetUp) {
    // The full-screen set-up lowers high quality to medium, so starting from high makes it visible
    // if the set-up ran here by mistake.
    stage().setQuality(rt::Quality::High);
    EXPECT_TRUE(hub().isForAndroid());
    // The lifecycle handler starts on the way.
    EXPECT_EQ(
        log.take(),
        (Lines{"detectDevice...", "you must be on windows++++++++++++set _isForAndroid = true;++",
               "init NE", "deactivate", "[object Stage]", "24", "get _isForAndroid- true"}));
    EXPECT_EQ(stage().scaleMode(), rt::ScaleMode::ShowAll);
    EXPECT_EQ(stage().quality(), rt::Quality::High);
    EXPECT_EQ(takeTrace(), Lines{});
}

// Reading isForAndroid() has side effects: it detects the device again and, on a phone or tablet,
// applies the stage set-up. The test holds both, the stage values and the rule that detection
// overrides a flag written by hand.
TEST_F(AneGlobalTest, DetectionOnIosSetsUpFullScreenOnEveryRead) {
    useDevice("iphone");
    EXPECT_FALSE(hub().isForAndroid());
    EXPECT_EQ(log.take(), (Lines{"detectDevice...", "false", "get _isForAndroid- false"}));
    EXPECT_EQ(stage().scaleMode(), rt::ScaleMode::ExactFit);
    EXPECT_FALSE(stage().autoOrients());
    EXPECT_EQ(stage().quality(), rt::Quality::Medium);
    EXPECT_EQ(takeTrace(), (Lines{"stage.scaleMode exactFit", "stage.autoOrients false",
                                  "stage.quality medium"}));
    // Written true, the flag lasts only until the next read detects again.
    hub().setIsForAndroid(true);
    EXPECT_FALSE(hub().isForAndroid());
    // The trace was emptied by the check before, so these three lines come from the second read
    // alone; the setter itself traced nothing.
    EXPECT_EQ(takeTrace().size(), 3u) << "each read repeats the set-up";
}

TEST_F(AneGlobalTest, AndroidKeepsAutoOrientationAndAppliesKeepAwake) {
    useDevice("android");
    // The setter only stores the wish. The app.keepAwake line comes last in the trace, after the
    // stage lines, so it is the set-up started by isForAndroid() that applies it.
    hub().setKeepAwake(true);
    EXPECT_TRUE(hub().isForAndroid());
    EXPECT_TRUE(stage().autoOrients());
    EXPECT_EQ(takeTrace(),
              (Lines{"stage.scaleMode exactFit", "stage.quality medium", "app.keepAwake true"}));
    EXPECT_TRUE(runtime->app().keepAwake());
}

// Follows one stage through a chain of calls, each starting from the quality the one before left:
// high, medium, low, low, best, medium. The order of the steps therefore matters.
TEST_F(AneGlobalTest, BestPerformanceKeepsTheQualityLow) {
    useDevice("android");
    hub().setStageQuality("high");
    hub().setFullScreen();
    EXPECT_EQ(stage().quality(), rt::Quality::Medium) << "the set-up lowers high to medium";
    hub().setBestPerformance();
    // The same set-up that gave medium a moment ago now gives low, because best performance has
    // been switched on in between.
    hub().setFullScreen();
    EXPECT_EQ(stage().quality(), rt::Quality::Low);
    EXPECT_TRUE(hub().bestPerformanceBoolean);
    hub().setStageQuality("ultra");
    EXPECT_EQ(stage().quality(), rt::Quality::Low) << "an unknown quality changes nothing";
    // A known name is applied directly, even with best performance on; only the set-up takes that
    // switch into account.
    hub().setStageQuality("best");
    EXPECT_EQ(stage().quality(), rt::Quality::Best);
    hub().quJuchi();
    EXPECT_EQ(stage().quality(), rt::Quality::Medium);
}

TEST_F(AneGlobalTest, AnIphone5FreezesTheConsoleOnItsLine) {
    useDevice("iphone5");
    // Asking the question writes a line to the console and then freezes it, so a later log()
    // changes neither the text field nor the collected console lines until setFreezeLog(false).
    EXPECT_TRUE(hub().isIphone5());
    EXPECT_EQ(log.take(), Lines{"check if this is on Iphone5==========================="});
    hub().log("later");
    EXPECT_EQ(hub().logText()->text(), "isIphone5----------");
    EXPECT_EQ(console, Lines{"isIphone5----------"});
    hub().setFreezeLog(false);
    hub().log(2.5);
    EXPECT_EQ(hub().logText()->text(), "2.5");
    EXPECT_EQ(log.take(), Lines{}) << "the console writes nothing to the debug log";

    // The new device brings a new hub whose console is not frozen, and a plain iPhone does not
    // freeze it, so the next log() shows.
    useDevice("iphone");
    EXPECT_FALSE(hub().isIphone5());
    hub().log(true);
    EXPECT_EQ(hub().logText()->text(), "true");
}

TEST_F(AneGlobalTest, TheConsoleWorksBeforeAnyStageIsPublished) {
    // SetUp has already published a stage, so the runtime is dropped to take it away again. No hub
    // exists at this point; the next line makes one with no platform behind it.
    runtime.reset();
    hub().log("early");
    EXPECT_EQ(hub().logText()->text(), "early");
    EXPECT_EQ(hub().getStage(), nullptr);
    EXPECT_TRUE(hub().isWindows()) << "without a platform the hub sees the desktop build";
}

TEST_F(AneGlobalTest, GetStageIsThePublishedStage) {
    EXPECT_EQ(hub().getStage(), runtime->stagePtr());
}

// A device language with the answers of getSysLang() and getSysLang(false). For example, zh-HK
// folds to zh-CN by default and stays zh-HK when folding is off.
struct LangCase {
    std::string code, folded, unfolded;
};

std::ostream& operator<<(std::ostream& out, const LangCase& c) {
    return out << c.code;
}

class SysLangTest : public HubFixture, public ::testing::WithParamInterface<LangCase> {};

TEST_P(SysLangTest, FoldsTheChineseVariantsOnlyWhenAsked) {
    useDevice("android", GetParam().code);
    EXPECT_EQ(hub().getSysLang(), GetParam().folded);
    EXPECT_EQ(hub().getSysLang(false), GetParam().unfolded);
}

// Folding applies to the listed codes with a hyphen and a region. A bare zh and the underscore
// form zh_TW pass through unchanged, as does a language that is not Chinese.
INSTANTIATE_TEST_SUITE_P(
    Codes, SysLangTest,
    ::testing::Values(LangCase{"zh-TW", "zh-CN", "zh-TW"}, LangCase{"zh-HK", "zh-CN", "zh-HK"},
                      LangCase{"zh-MO", "zh-CN", "zh-MO"}, LangCase{"zh-SG", "zh-CN", "zh-SG"},
                      LangCase{"zh-CN", "zh-CN", "zh-CN"}, LangCase{"zh", "zh", "zh"},
                      LangCase{"zh_TW", "zh_TW", "zh_TW"}, LangCase{"en", "en", "en"}));

// The conversion is pixels * 160 / dpi, cut to a whole number: 479 * 160 / 240 is 319.33 and gives
// 319, while 480 gives exactly 320. A density of 0 gives 0 and is not divided by. The Android
// profile gives 720 * 160 / 320 = 360 and 1280 * 160 / 320 = 640.
TEST_F(AneGlobalTest, DensityIndependentPixelsTruncate) {
    EXPECT_EQ(AneGlobal::pixelToDip(479, 240), 319);
    EXPECT_EQ(AneGlobal::pixelToDip(480, 240), 320);
    EXPECT_EQ(AneGlobal::pixelToDip(100, 0), 0) << "no density reported";
    useDevice("android");  // 720 x 1280 at 320 dpi
    EXPECT_EQ(hub().androidW(), 360);
    EXPECT_EQ(hub().androidH(), 640);
}

TEST_F(AneGlobalTest, ANewRunStartsWithANewHub) {
    hub().setIsForAmazon(true);
    hub().setPlatform(std::string(AneGlobal::TYPE_PELLAM));
    // Only the hub is dropped here and the runtime stays, so the values below are the defaults of
    // the hub that the next hub() call makes.
    AneGlobal::resetForNewRun();
    EXPECT_FALSE(hub().isForAmazon());
    EXPECT_EQ(hub().Ad_platform, AneGlobal::TYPE_ANDROID_ASSEMBLE);
    // NaN never equals itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(hub().screenDensity));
}

TEST_F(AneGlobalTest, SysChoosesTheIosIdsByTheMakerText) {
    mayday::AdSettings ads;
    ads.inmobiAppId = "other-inmobi";
    ads.inmobiAppIdIos = "ios-inmobi";
    ads.admobBannerId = "other-banner";
    ads.admobBannerIdIos = "ios-banner";
    ads.admobInterstitialId = "other-inter";
    ads.admobInterstitialIdIos = "ios-inter";
    // The settings belong to the SYS class and not to the hub: they outlive the useDevice call
    // below, which is why the iPad ids can be read without configuring again. The fixture does not
    // reset them, so a test that depends on ids has to configure its own.
    mobile::SYS::configure(ads);
    EXPECT_EQ(mobile::SYS::getInmobiAppID(), "other-inmobi");
    EXPECT_EQ(mobile::SYS::admobBannerID(), "other-banner");
    useDevice("ipad");
    EXPECT_EQ(mobile::SYS::getInmobiAppID(), "ios-inmobi");
    EXPECT_EQ(mobile::SYS::admobBannerID(), "ios-banner");
    EXPECT_EQ(mobile::SYS::admobInterstitialID(), "ios-inter");
}

}  // namespace

namespace {

// The right and bottom edge positions expected for one device in one orientation. On a landscape
// iPad, 1024 points wide, a banner of 728 leaves 1024 - 728 = 296; in portrait, 768 - 728 = 40.
struct EdgeCase {
    std::string profile;
    bool portrait;
    double right, bottom;
};

std::ostream& operator<<(std::ostream& out, const EdgeCase& c) {
    return out << c.profile << (c.portrait ? " portrait" : " landscape");
}

class IosEdgeTest : public HubFixture, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(IosEdgeTest, FollowThePlacementTable) {
    const auto& c = GetParam();
    useDevice(c.profile);
    // The stage starts at 640 x 480, which counts as landscape; making it taller than wide turns
    // the same device to portrait.
    if (c.portrait) stage().setStageSize(480, 640);
    EXPECT_EQ(hub().setToRight(), c.right);
    EXPECT_EQ(hub().setToBottom(), c.bottom);
    // Read last on purpose, since the edge calls above are what work out the orientation from the
    // stage.
    EXPECT_EQ(hub().landscapeMode(), !c.portrait);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, IosEdgeTest,
    ::testing::Values(EdgeCase{"ipad", false, 296, 678}, EdgeCase{"ipad", true, 40, 934},
                      EdgeCase{"iphone5", false, 248, 270}, EdgeCase{"iphone5", true, 0, 518},
                      EdgeCase{"iphone", false, 160, 270}, EdgeCase{"iphone", true, 0, 430}));

TEST_F(AneGlobalTest, TheLandscapeOverrideHoldsUntilCleared) {
    useDevice("iphone");
    stage().setStageSize(480, 640);
    // The stage is portrait, where an iPhone's right edge is 0, so the 160 below can only come
    // from the override.
    hub().setLandscapeMode(true);
    EXPECT_EQ(hub().setToRight(), 160);
    hub().setLandscapeMode(false);
    EXPECT_EQ(hub().setToRight(), 0) << "the next work-out follows the stage again";
}

// Shows that the edge methods also write to the console, so calling them can change the visible
// text or, on an iPhone 5, freeze it.
TEST_F(AneGlobalTest, TheIpadBottomEdgeNamesItsOrientationOnTheConsole) {
    useDevice("ipad");
    hub().setToBottom();
    EXPECT_EQ(hub().logText()->text(), "setToBottom ipad _landscapeModetrue");
    // The iPhone rows ask isIphone5(), which freezes the console on an iPhone 5.
    useDevice("iphone5");
    hub().setToRight();
    hub().log("x");
    EXPECT_EQ(hub().logText()->text(), "isIphone5----------");
}

// The centred origin is half the edge position: for the landscape iPad 296 / 2 = 148 and 678 / 2 =
// 339, and for the portrait iPhone 430 / 2 = 215.
TEST_F(AneGlobalTest, TheDefaultOriginsCentreTheBanner) {
    useDevice("ipad");
    hub().setToRight();  // works out the orientation: the 640 x 480 stage is landscape
    auto place = hub().iosBannerPlace(true);
    EXPECT_EQ(place.width, 728);
    EXPECT_EQ(place.x, 148);
    EXPECT_EQ(place.y, 339);
    useDevice("iphone");
    stage().setStageSize(480, 640);
    // Called for its side effect again: the new hub has to work out the portrait orientation
    // before the banner is placed.
    hub().setToRight();
    place = hub().iosBannerPlace(false);
    EXPECT_EQ(place.y, 215);
    EXPECT_TRUE(place.xAlwaysZero);
}

// An ad back end with the edges expected on the Android profile and the text the console shows
// after both edge calls.
struct BackEndCase {
    std::string_view platform;
    double right, bottom;  // NaN: not-a-number
    std::string console;
};

TEST_F(AneGlobalTest, AndroidEdgesFollowTheActiveBackEnd) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const BackEndCase cases[] = {
        {AneGlobal::TYPE_ADER, 40, 10000, "TYPE_ADER setToBottom"},  // 720 px at 320 dpi
        // No native banner yet: its size is 0. The console shows the handler's start.
        {AneGlobal::TYPE_ADMOB, 720, 1280, "quit game listener added..."},
        {AneGlobal::TYPE_PELLAM, nan, nan, "quit game listener added..."},
        {AneGlobal::TYPE_ANDROID_ASSEMBLE, nan, nan, "quit game listener added..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform));
        useDevice("android");
        // Set after useDevice, which makes a new hub with the default back end each time round.
        hub().setPlatform(std::string(c.platform));
        // The right edge is worked out before the bottom one, in declaration order. The console
        // keeps only its last line, so the TYPE_ADER row, which expects the setToBottom text,
        // relies on this.
        const double right = hub().setToRight(), bottom = hub().setToBottom();
        // Back ends without an edge answer NaN, which has to be tested with isnan because it is
        // unequal to everything, itself included.
        if (std::isnan(c.right))
            EXPECT_TRUE(std::isnan(right));
        else
            EXPECT_EQ(right, c.right);
        if (std::isnan(c.bottom))
            EXPECT_TRUE(std::isnan(bottom));
        else
            EXPECT_EQ(bottom, c.bottom);
        EXPECT_EQ(hub().logText()->text(), c.console);
    }
    // The debug log was not emptied between the cases, so one take holds the lines of all four and
    // the two checks can look for different back ends.
    auto lines = log.take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Ad_platform------ TYPE_ADER"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "setToRight() Ad_platform TYPE_ADMOB"),
              lines.end());
}

TEST_F(AneGlobalTest, TheConsoleShowsOnTopAndComesBackThere) {
    auto& h = hub();
    h.log("before");
    h.createLogUI(40);
    ASSERT_EQ(h.logText()->parent(), runtime->stagePtr());
    EXPECT_EQ(h.logText()->text(), "Ready");
    EXPECT_EQ(console, (Lines{"before", "Ready"}));
    EXPECT_EQ(h.logText()->y(), 40);
    EXPECT_EQ(h.logText()->format().size, 25);
    EXPECT_EQ(h.logText()->fieldWidth(), 640);
    // A newly added child goes on top, which pushes the console down and gives its timer something
    // to put right.
    stage().addChild(std::make_shared<rt::TextField>());
    // The console returns to the top 1000 ms after it was created: at 999 ms it is still covered,
    // and one more millisecond brings it back.
    runtime->scheduler().advanceBy(999);
    EXPECT_NE(stage().getChildIndex(*h.logText()), stage().numChildren() - 1);
    runtime->scheduler().advanceBy(1);
    EXPECT_EQ(stage().getChildIndex(*h.logText()), stage().numChildren() - 1);
}

// Each devMode puts the overlay on top at once, the second as the first, before any tick could.
TEST_F(AneGlobalTest, EveryDevModeBringsTheFrameRateOverlayToTheTop) {
    // The last child of a stage is drawn on top, so its name tells what is in front.
    auto topName = [this] { return stage().getChildAt(stage().numChildren() - 1)->name(); };
    hub().devMode();
    EXPECT_EQ(topName(), "fpsOverlay");
    auto later = std::make_shared<rt::Container>();
    later->setName("later");
    stage().addChild(later);
    EXPECT_EQ(topName(), "later");
    hub().devMode();
    EXPECT_EQ(topName(), "fpsOverlay");
    // The two children are the later container and the overlay, so the second devMode() moved the
    // existing overlay and did not add another.
    EXPECT_EQ(stage().numChildren(), 2) << "the overlay is on the stage once";
}

}  // namespace
