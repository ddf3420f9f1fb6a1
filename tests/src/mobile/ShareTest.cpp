/*
 * Checks the hub's sharing, links, notifications, rating and on-stage controls through what they
 * leave behind: trace lines from the services, console lines and log lines. A test picks a device,
 * calls the hub or clicks one of its controls, and then matches those lines. Outcomes that a user
 * would produce are reported through the simulated services, and time passes only when the
 * scheduler is advanced. The second fixture reaches the same operations by their script names, so
 * that both routes are held to the same results.
 */
#include <algorithm>
#include <functional>

#include "HubFixture.h"
#include "display/ArtSource.h"
#include "display/Clip.h"
#include "display/Shape.h"
#include "mobile/HubScript.h"
#include "mobile/ShareConfig.h"
#include "render/CapturedArt.h"

namespace {

using hubtest::HubFixture;

class ShareTest : public HubFixture {
  protected:
    // A device with the game's art loaded, so that the hub's symbols exist.
    void useDeviceWithArt(const std::string& profile, const std::string& lang = "en") {
        // The device comes first because the art is loaded into the library of the runtime in use.
        // The trace is emptied last, so tests count only the lines they cause themselves.
        useDevice(profile, lang);
        runtime->library().load(MAYDAY_SOURCE_DIR "/assets/art");
        takeTrace();
    }
    void fill(std::uint32_t argb) {
        // The rectangle covers the whole 640x480 area that captureNow renders and goes on top of
        // earlier children, so each fill changes every pixel of the next capture.
        stage().addChild(std::make_shared<rt::Shape>(
            std::make_shared<rt::RectArt>(rt::Rect{0, 0, 640, 480}, argb)));
    }
    std::shared_ptr<rt::Raster> captureNow() { return rt::captureStage(stage(), 640, 480); }
    // Dispatches straight to the target without the pointer, so it works for a panel that was
    // never put on the stage, and it proves nothing about whether a player could reach the button.
    void click(const std::shared_ptr<rt::DisplayObject>& target) {
        rt::MouseEvent e(rt::MouseEvent::CLICK, 0, 0);
        target->dispatchEvent(e);
    }
    // Matches at position 0 only and leaves the trace as it was, so repeated calls see the same
    // lines and counts add up until the test clears it.
    std::vector<std::string> linesStarting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : trace)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    // Compares whole lines of the log, which is separate from the console: invokeDialog("Hello")
    // logs "invokeDialog...Hello" but prints just "invokeDialog..." on the console.
    bool logged(const std::string& line) const {
        const auto& l = log.lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // Gives an empty string when no alert was shown, so a missing alert fails the comparison
    // instead of reading past an empty list.
    std::string lastAlert() const {
        auto alerts = linesStarting("dialog.alert");
        return alerts.empty() ? "" : alerts.back();
    }
};

bool samePixels(const rt::Raster& a, const rt::Raster& b) {
    // The sizes are compared as well as the pixels, since rasters of 2x8 and 4x4 can hold equal
    // buffers and still be different images.
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

TEST_F(ShareTest, TheShareImageIsTheStageAtTheTwoSecondMark) {
    useDeviceWithArt("iphone");
    fill(0xffcc2020);
    auto panel = hub().addShareIcons("https://example.org/app");
    // Stops one millisecond short of the two-second mark; the advance by 1 below reaches exactly
    // 2000.
    runtime->scheduler().advanceBy(1999);
    EXPECT_EQ(hub().shareImage(), nullptr);
    // A share before the capture goes out with no image.
    click(panel->getChildByName("fbBtn"));
    EXPECT_EQ(linesStarting("share.social").back().find("none") != std::string::npos, true);

    fill(0xff20cc20);  // the stage at the 2 s mark
    // Taken before the last millisecond passes, while the stage already looks as it will at the
    // mark. The red fill from the start is covered by now, so a capture made too early would not
    // match.
    auto atMark = captureNow();
    runtime->scheduler().advanceBy(1);
    ASSERT_NE(hub().shareImage(), nullptr);
    fill(0xff2020cc);  // changed after the capture
    auto later = captureNow();

    const auto& image = *hub().shareImage();
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
    EXPECT_TRUE(samePixels(image, *atMark));
    // Guards against an image that is rendered afresh on each request: the blue fill came after
    // the mark, and the hub's image must not show it.
    EXPECT_FALSE(samePixels(image, *later));

    trace.clear();
    click(panel->getChildByName("mailBtn"));
    ASSERT_EQ(linesStarting("share.mail").size(), 1u);
    // The mail goes out after the mark, so its trace line gives the image's size where the earlier
    // Facebook share had "none".
    EXPECT_NE(linesStarting("share.mail")[0].find("640x480"), std::string::npos);
}

TEST_F(ShareTest, WithoutSharingThePanelIsEmptyButTheStageIsStillCaptured) {
    useDeviceWithArt("desktop");
    auto panel = hub().addShareIcons("https://example.org/app");
    // The panel is still an object, only without children, so a caller can use the result on a
    // device that cannot share. The link is not kept there either, yet the capture timer runs all
    // the same.
    EXPECT_EQ(panel->numChildren(), 0);
    EXPECT_EQ(console.back(), "Extension is not supported on this platform.");
    EXPECT_EQ(hub().appUrlToShare(), "");
    EXPECT_TRUE(logged("return shareIcons?????????????????"));
    runtime->scheduler().advanceBy(2000);
    EXPECT_NE(hub().shareImage(), nullptr);
}

TEST_F(ShareTest, EachButtonOfThePanelSharesToItsTarget) {
    useDeviceWithArt("iphone");
    auto panel = hub().addShareIcons("https://example.org/app");
    EXPECT_EQ(console,
              (std::vector<std::string>{"will create.", "Social sharing bridge created."}));
    const std::vector<std::pair<std::string, std::string>> cases{
        {"fbBtn", "share.social facebook"},
        {"twitterBtn", "share.social twitter"},
        {"weiboBtn", "share.social sinaweibo"},
        {"mailBtn", "share.mail"},
        {"fenxiangBtn", "share.generic"}};
    for (const auto& [button, line] : cases) {
        // Cleared for each button so that the size check below means exactly one service call per
        // click, with nothing left over from the button before.
        trace.clear();
        auto child = panel->getChildByName(button);
        ASSERT_NE(child, nullptr) << button;
        click(child);
        ASSERT_EQ(trace.size(), 1u) << button;
        EXPECT_EQ(trace[0].rfind(line, 0), 0u) << trace[0];
        // The generic share must end its quoted text with the full link, hence the closing quote
        // in the pattern; for the others it is enough that the host appears somewhere in the line.
        EXPECT_NE(trace[0].find(button == "fenxiangBtn" ? "example.org/app\"" : "example.org"),
                  std::string::npos)
            << trace[0];
    }
    // The panel itself is no button.
    trace.clear();
    // The panel receives the click itself here, with no button as the target, and that must share
    // nothing.
    click(panel);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ShareTest, ResultAlertsAreChineseOnlyForZhCN) {
    struct Case {
        std::string lang;
        bool chinese;
    };
    // zh-TW is in the list to show that the whole tag decides, not its "zh" part: it gets the
    // English texts, as "en" does.
    for (const Case& c : std::vector<Case>{{"zh-CN", true}, {"zh-TW", false}, {"en", false}}) {
        SCOPED_TRACE(c.lang);
        useDeviceWithArt("android", c.lang);
        auto& sharing = *runtime->simulation()->sharing;
        auto panel = hub().addShareIcons("https://example.org/app");
        struct Alert {
            std::string button, zh, other;
        };
        // On this Android profile none of the three social composers is available, so each click
        // ends in a sign-in alert rather than in a composer.
        const std::vector<Alert> alerts{
            {"fbBtn", "请在iOS设置中登陆Facebook", "Please login facebook on iOS 6+ Settings."},
            {"twitterBtn", "请在iOS设置中登陆Twitter", "Please login Twitter on iOS 6+ Settings."},
            {"weiboBtn", "请在iOS设置中登陆新浪微博",
             "Please login SINA WEIBO on iOS 6+ Settings."}};
        for (const auto& a : alerts) {
            console.clear();
            click(panel->getChildByName(a.button));
            EXPECT_EQ(lastAlert(),
                      "dialog.alert 0 \"" + (c.chinese ? a.zh : a.other) + "\" \"\" \"OK\"");
            // Only Facebook and Twitter say so on the console.
            EXPECT_EQ(std::count(console.begin(), console.end(),
                                 "social composer service not available on device."),
                      a.button == "weiboBtn" ? 0 : 1);
        }
        // The outcome is reported without a mail button having been clicked; the hub answers the
        // service's event whether or not it opened a composer.
        sharing.finishMail(rt::MailEvent::SENT);
        EXPECT_EQ(lastAlert(), std::string("dialog.alert 0 \"") +
                                   (c.chinese ? "邮件发送成功。" : "Mail sent.") +
                                   "\" \"\" \"OK\"");
        sharing.finishComposer(rt::ComposerEvent::FINISHED);
        EXPECT_EQ(console.back(), "invokeDialog...");
        EXPECT_EQ(lastAlert(), std::string("dialog.alert 0 \"") +
                                   (c.chinese ? "分享成功。" : "Share finished.") +
                                   "\" \"\" \"OK\"");
        // The e-mail fallback: the alert, then the console line.
        sharing.overrides().mail = false;
        // With mail switched off, the click must fall back to an alert. The console line has to
        // come after it, because showing the alert writes "invokeDialog..." and that would
        // otherwise be the last line.
        click(panel->getChildByName("mailBtn"));
        EXPECT_EQ(lastAlert(), std::string("dialog.alert 0 \"") +
                                   (c.chinese ? "设备电子邮箱未启用。"
                                              : "Email is not available on this device.") +
                                   "\" \"\" \"OK\"");
        EXPECT_EQ(console.back(), "Email is not available on this device.");
        // Covers the whole pass for this language, as the trace has not been cleared since the
        // device was set up.
        EXPECT_TRUE(linesStarting("share.mail").empty());
    }
}

TEST_F(ShareTest, MailAndComposerReportsGoToTheConsole) {
    useDeviceWithArt("iphone");
    auto panel = hub().addShareIcons("u");
    auto& sharing = *runtime->simulation()->sharing;
    // An open composer shows on the stage until its outcome is reported.
    click(panel->getChildByName("twitterBtn"));
    EXPECT_NE(stage().getChildByName("composer"), nullptr);
    sharing.finishComposer(rt::ComposerEvent::FINISHED);
    EXPECT_EQ(stage().getChildByName("composer"), nullptr);
    sharing.finishMail(rt::MailEvent::CANCELLED);
    EXPECT_EQ(console.back(), "Mail canceled.");
    // Only a failure carries a text of its own, which is appended straight after the colon.
    sharing.finishMail(rt::MailEvent::FAILED, "no account");
    EXPECT_EQ(console.back(), "Mail failed:no account");
    sharing.finishMail(rt::MailEvent::SAVED);
    EXPECT_EQ(console.back(), "Mail saved.");
    trace.clear();
    // Cancelling is silent: a finished share brings up an alert, and that would show here as a
    // trace line.
    sharing.finishComposer(rt::ComposerEvent::CANCELLED);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ShareTest, GenericShareCarriesTheLinkOnlyWhenOneWasSet) {
    useDeviceWithArt("iphone", "en");
    const auto& s = mobile::ShareConfig::settings();
    hub().sendGenericMessageWithImage();
    // No link has been set yet, so the message is the configured text alone, and the image is
    // "none" because no capture has been made.
    EXPECT_EQ(linesStarting("share.generic").back(),
              "share.generic " + rt::quoteText(s.genericTitle.other) + " " +
                  rt::quoteText(s.genericMessage.other) + " true none 10 10");
    // The bridge answers after the call has returned, as a platform's callback does.
    EXPECT_EQ(console, (std::vector<std::string>{"Sending generic share img intent...",
                                                 "Did send generic share img intent."}));
    // Advancing by 0 runs what is already due without moving the clock, which is how the deferred
    // answer arrives. Checking the console on both sides of it shows that the answer does not come
    // from inside the call.
    runtime->scheduler().advanceBy(0);
    EXPECT_EQ(console, (std::vector<std::string>{"Sending generic share img intent...",
                                                 "Did send generic share img intent.",
                                                 "Generic share with image completed."}));
    hub().addShareIcons("https://example.org/app");
    hub().sendGenericMessageWithImage();
    // The link follows the message with nothing between them, and the closing quote shows that
    // nothing comes after it.
    EXPECT_NE(linesStarting("share.generic")
                  .back()
                  .find(s.genericMessage.other + "https://example.org/app\""),
              std::string::npos);

    runtime->simulation()->sharing->overrides().generic = false;
    trace.clear();
    hub().sendGenericMessageWithImage();
    EXPECT_EQ(console.back(), "Generic share doesn't work on this platform.");
    EXPECT_TRUE(linesStarting("share.").empty());
}

TEST_F(ShareTest, InvokeDialogShowsAnAlertAndReportsItsCancel) {
    useDevice("iphone");
    hub().invokeDialog("Hello");
    EXPECT_TRUE(logged("invokeDialog...Hello"));
    EXPECT_EQ(console.back(), "invokeDialog...");
    EXPECT_EQ(lastAlert(), "dialog.alert 0 \"Hello\" \"\" \"OK\"");
    // Dispatched on the dialog service directly, as no user is there to cancel. The console line
    // reports the id 0 and the data "x"; the ticket 1 does not appear in it.
    rt::DialogClosedEvent cancelled(rt::DialogClosedEvent::CANCELLED, 0, "x", 1);
    runtime->dialogs().dispatchEvent(cancelled);
    EXPECT_EQ(console.back(), "Dialog Cancelled: id=0 data=x");
}

TEST_F(ShareTest, MoreGamesOpensThePageTheTableGives) {
    const auto& s = mobile::ShareConfig::settings();
    struct Case {
        std::string profile, account, iosAccount, page;
    };
    // The system decides which key counts. Android and desktop look up the first in the Amazon
    // pages, iPhone and iPad the second in the App Store pages, so {"ipad", "nobody", "sina"}
    // still finds a page. A key with no page for that system gives an empty one, and then the
    // browser must stay closed.
    const std::vector<Case> cases{
        {"android", "orrinVale", "sina", s.amazonOrrinVale},
        {"android", "gmail", "gmail", s.amazonGmail},
        {"desktop", "orrinVale", "nobody", s.amazonOrrinVale},
        {"android", "sina", "sina", ""},
        {"iphone", "gmail", "gmail", s.appStoreGmail},
        {"ipad", "nobody", "sina", s.appStoreSina},
        {"iphone", "orrinVale", "orrinVale", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile + " " + c.account + " " + c.iosAccount);
        useDevice(c.profile);
        hub().moreGames(c.account, c.iosAccount);
        const auto opened = linesStarting("browser.open");
        if (c.page.empty()) {
            EXPECT_TRUE(opened.empty());
        } else {
            EXPECT_EQ(opened, (std::vector<std::string>{"browser.open " + rt::quoteText(c.page) +
                                                        " \"_blank\""}));
        }
        // Logged in every case, including those that open nothing.
        EXPECT_TRUE(logged("more games"));
    }
}

TEST_F(ShareTest, ASecondNotificationReplacesTheFirst) {
    useDevice("iphone");
    auto& service = *runtime->simulation()->notifications;
    hub().sendLocalNotification("first");
    hub().sendLocalNotification("second");
    // The service is started once for both requests, while cancelAll runs before each schedule.
    // That is what keeps one notification pending, with the second title.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "notify.start"), 1);
    EXPECT_EQ(linesStarting("notify.cancelAll").size(), 2u);
    const auto schedules = linesStarting("notify.schedule");
    ASSERT_EQ(schedules.size(), 2u);
    EXPECT_EQ(schedules[1], "notify.schedule 1234 \"second\" \"Hello World!\" 3600 flag daily");
    ASSERT_EQ(service.pending().size(), 1u);
    EXPECT_EQ(service.pending()[0].title, "second");
    EXPECT_EQ(service.badgeNumber(), 1);

    // It fires an hour after the request, then every day.
    trace.clear();
    // The trace gives the delay as 3600 seconds and the scheduler counts milliseconds, so the
    // first firing is due at 3,600,000; this stops at 3,599,999.
    runtime->scheduler().advanceBy(3600.0 * 1000 - 1);
    EXPECT_TRUE(linesStarting("notify.fire").empty());
    runtime->scheduler().advanceBy(1);
    EXPECT_EQ(linesStarting("notify.fire").size(), 1u);
    runtime->scheduler().advanceBy(24.0 * 3600 * 1000);
    // The trace is not cleared between the firings, so 2 means the first one plus one more a day
    // later.
    EXPECT_EQ(linesStarting("notify.fire").size(), 2u);

    service.select(1234, "d");
    EXPECT_EQ(console.back(), "notificationSelected::[1234]::d");
    // Selecting the notification ends the daily repeat too, as nothing is left pending.
    EXPECT_TRUE(service.pending().empty());
}

TEST_F(ShareTest, AFailedNotificationStartIsLoggedAndTheRequestGoesOn) {
    useDevice("iphone");
    // Must be set before the hub's first request, since that request is what starts the service.
    runtime->simulation()->notifications->failNextStart("no service");
    hub().sendLocalNotification("t");
    EXPECT_NE(std::find(console.begin(), console.end(), "ERROR:no service"), console.end());
    // The error does not stop the request: its notification is scheduled all the same.
    EXPECT_EQ(linesStarting("notify.schedule").size(), 1u);
    hub().sendLocalNotification("t");
    EXPECT_EQ(linesStarting("notify.start").size(), 1u);
}

TEST_F(ShareTest, RatingAppIdFollowsTheSystem) {
    struct Case {
        std::string profile, line;
    };
    const std::string prefix = mobile::ShareConfig::settings().androidPackagePrefix;
    // Desktop counts as Android here. Both put the package prefix before the name, while iPhone
    // passes the bare "game".
    for (const Case& c :
         std::vector<Case>{{"android", "rating.androidAppId \"" + prefix + "game\""},
                           {"desktop", "rating.androidAppId \"" + prefix + "game\""},
                           {"iphone", "rating.iosAppId \"game\""}}) {
        SCOPED_TRACE(c.profile);
        useDevice(c.profile);
        hub().initRateApp("game");
        const auto lines = linesStarting("rating.");
        // The full list is compared, so the order is fixed too: the limits and the app id are set
        // before the launch is counted.
        EXPECT_EQ(lines, (std::vector<std::string>{"rating.start", "rating.launchesUntilPrompt 2",
                                                   "rating.significantEventsUntilPrompt 5", c.line,
                                                   "rating.appLaunched"}));
        runtime->simulation()->rating->report(rt::RatingEvent::LATER_SELECTED);
        EXPECT_EQ(console.back(), std::string(rt::RatingEvent::LATER_SELECTED));
    }
    // Runs on the iPhone runtime left by the last case. A failed rating start prints "ERROR::"
    // with two colons, where a failed notification start prints "ERROR:" with one.
    runtime->simulation()->rating->failNextStart("broken");
    hub().initRateApp("game");
    EXPECT_EQ(console.back(), "ERROR::broken");
}

// The preloader reads the art a file at a time. What the hub makes while it is still at it
// has its art and answers a real click; the save-image button and the badge are kept for the
// run, so one made empty would stay dead.
TEST_F(ShareTest, HubControlsMadeWhileTheArtIsStillReadAnswerClicks) {
    struct Case {
        const char* what;
        const char* symbol;
        // A function rather than a ready control, because each control has to come from the hub of
        // the device set up for its own case, after the load has begun.
        std::function<std::shared_ptr<rt::DisplayObject>()> make;
        const char* button;  // the child to click, or none for the control itself
        std::function<bool()> answered;
    };
    const std::vector<Case> cases = {
        {"share panel", "ShareIcons", [this] { return hub().addShareIcons("https://x.org"); },
         "fbBtn", [this] { return !linesStarting("share.social facebook").empty(); }},
        {"save image", "SaveImageBtn", [this] { return hub().getSaveImgBtn(); }, nullptr,
         [this] { return logged("SaveImageToCameraRoll..."); }},
        {"badge", "GamecenterMc", [this] { return hub().getGamecenterBadge(); }, nullptr,
         [this] { return logged("################# Show GameCenter ###################"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useDevice("iphone");
        runtime->library().beginLoad(MAYDAY_SOURCE_DIR "/assets/art");
        // The case means something only if the control's symbol is still unread at this point;
        // otherwise it would pass without making the hub read anything.
        ASSERT_FALSE(runtime->library().isRead(c.symbol));
        auto control = c.make();
        ASSERT_TRUE(control);
        // The click below goes through the pointer, which finds its target on the stage, so the
        // control has to be there first.
        stage().addChild(control);
        auto target = control;
        if (c.button) {
            auto panel = std::dynamic_pointer_cast<rt::Container>(control);
            target = panel ? panel->getChildByName(c.button) : nullptr;
            ASSERT_TRUE(target) << "no " << c.button;
        }
        // The bounds are used as pointer coordinates as they are. An empty rectangle would mean a
        // control made without its art, with no point to click.
        const rt::Rect r = target->boundsIn(nullptr);
        ASSERT_FALSE(r.empty());
        auto& pointer = runtime->pointer();
        // Aims at the middle of the target: with x 100 and width 40, the pointer goes to 120.
        pointer.moveTo(r.x + r.width / 2, r.y + r.height / 2);
        pointer.press();
        pointer.release();
        EXPECT_TRUE(c.answered());
        EXPECT_FALSE(runtime->library().loaded()) << "only what the control needs is read";
        log.take();
    }
}

TEST_F(ShareTest, TheSaveImageButtonIsMadeOnceAndLogsItsClick) {
    useDeviceWithArt("iphone");
    auto button = hub().getSaveImgBtn();
    ASSERT_NE(button, nullptr);
    EXPECT_GT(button->numChildren(), 0);
    // Asking again must return the same object, not an equal copy.
    EXPECT_EQ(hub().getSaveImgBtn(), button);
    click(button);
    EXPECT_TRUE(logged("SaveImageToCameraRoll..."));
}

}  // namespace

namespace {

// The operations as the `hub` script command reaches them.
class ShareScriptTest : public ShareTest {
  protected:
    void call(const std::string& name, std::vector<rt::ScriptValue> args = {}) {
        // Registered again on each call because a test may have changed the device, and with it
        // the runtime, since the last one. If the name is unknown, the assertion leaves only this
        // helper and the calling test goes on.
        mobile::registerHubOperations(runtime);
        const auto* op = runtime->scriptHooks().hubOperation(name);
        ASSERT_NE(op, nullptr) << name;
        (*op)(args);
    }
    static rt::ScriptValue text(const std::string& t) { return rt::ScriptValue{t}; }
};

TEST_F(ShareScriptTest, MoreGamesByScriptOpensTheTablesPageForEachSystemAndKey) {
    const auto& s = mobile::ShareConfig::settings();
    struct Case {
        std::string profile;
        std::vector<std::string> args;
        std::string page;
    };
    // Keys left out have defaults: with no arguments, Android opens the orrinVale page and iPhone
    // the sina page. In the last case "gmail" is the first key, which iPhone ignores, and "other"
    // has no page.
    const std::vector<Case> cases{{"android", {}, s.amazonOrrinVale},
                                  {"android", {"gmail"}, s.amazonGmail},
                                  {"iphone", {}, s.appStoreSina},
                                  {"iphone", {"orrinVale", "gmail"}, s.appStoreGmail},
                                  {"iphone", {"gmail", "other"}, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        useDevice(c.profile);
        std::vector<rt::ScriptValue> args;
        for (const auto& a : c.args) args.push_back(text(a));
        call("moreGames", args);
        const auto opened = linesStarting("browser.open");
        EXPECT_EQ(opened.size(), c.page.empty() ? 0u : 1u);
        if (!opened.empty()) {
            EXPECT_EQ(opened[0], "browser.open " + rt::quoteText(c.page) + " \"_blank\"");
        }
    }
}

TEST_F(ShareScriptTest, ASecondScriptedNotificationCancelsTheFirst) {
    useDevice("android");
    call("sendLocalNotification", {text("one")});
    call("sendLocalNotification", {text("two")});
    // The exact sequence matters: one start, then for each request a cancel, the badge and the
    // schedule. Cancelling after scheduling would remove the new notification as well.
    EXPECT_EQ(
        linesStarting("notify."),
        (std::vector<std::string>{
            "notify.start", "notify.cancelAll", "notify.badge 1",
            "notify.schedule 1234 \"one\" \"Hello World!\" 3600 flag daily", "notify.cancelAll",
            "notify.badge 1", "notify.schedule 1234 \"two\" \"Hello World!\" 3600 flag daily"}));
    EXPECT_EQ(runtime->simulation()->notifications->pending().size(), 1u);
}

TEST_F(ShareScriptTest, TheScriptedPanelIsPlacedOnTheStageOnce) {
    useDeviceWithArt("iphone");
    call("addShareIcons", {text("https://example.org/app"), rt::ScriptValue{10.0}});
    // The second call leaves the position out and brings a new link. The panel already on the
    // stage must be neither doubled nor left with the old link, so the name is counted once and
    // the link reads app2.
    call("addShareIcons", {text("https://example.org/app2")});
    int panels = 0;
    for (int i = 0; i < stage().numChildren(); ++i)
        if (stage().getChildAt(i)->name() == "shareIcons") ++panels;
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(hub().appUrlToShare(), "https://example.org/app2");
}

}  // namespace
