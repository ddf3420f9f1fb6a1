/*
 * Connects the game to the platform's sharing, alert, rating, notification and browser services.
 * addShareIcons() schedules a capture of the stage and builds the panel; a click on it is resolved
 * to a child's name, and the matching method hands image_ and appUrl_ to a composer or explains
 * through invokeDialog() why it cannot. Results come back later as events. The services outlive
 * single calls, so a flag for each keeps its listeners from being added again. Without a published
 * runtime the calls to the platform are skipped.
 */
#include <cmath>
#include <stdexcept>

#include "Runtime.h"
#include "base/Log.h"
#include "display/ArtSource.h"
#include "display/Clip.h"
#include "mobile/DeviceProfile.h"
#include "mobile/HubLogConsole.h"
#include "mobile/HubPlatform.h"
#include "mobile/ShareConfig.h"
#include "mobile/Sharing.h"
#include "render/CapturedArt.h"

namespace mobile {

namespace {

// Counted from the addShareIcons() call. A share tapped sooner sends the previous capture, or a
// null image if there is none yet.
constexpr double kShareCaptureDelayMs = 2000;
// Every notification scheduled here carries this one id.
constexpr int kNotificationId = 1234;

// Looked up at each use and not kept, so a configuration set later applies from the next share on.
const mayday::ShareSettings& texts() {
    return ShareConfig::settings();
}

const char* boolWord(bool v) {
    return v ? "true" : "false";
}

}  // namespace

// The object must be owned by a shared_ptr before its methods are used: shared_from_this() throws
// std::bad_weak_ptr otherwise, and the weak pointers given to callbacks would be empty, so those
// callbacks would do nothing.
Sharing::Sharing(std::shared_ptr<DeviceProfile> device, std::shared_ptr<HubLogConsole> console)
    : device_(std::move(device)), console_(std::move(console)) {}

void Sharing::log(const std::string& line) {
    console_->log(line);
}

// ---- Share panel --------------------------------------------------------------------------

std::shared_ptr<rt::Clip> Sharing::addShareIcons(const std::string& appURL) {
    auto rt = publishedRuntime();
    std::weak_ptr<Sharing> self = weak_from_this();
    // The capture comes first and whatever follows: even an empty panel gets it.
    if (rt)
        rt->scheduler().callLater(
            kShareCaptureDelayMs,
            [self] {
                if (auto sharing = self.lock()) sharing->captureShareImage();
            },
            self);
    game::debugLog("return shareIcons?????????????????");
    // On this path appUrl_ keeps its earlier value and no listeners are added, but the capture
    // scheduled above still runs.
    if (!rt || !rt->sharing().isSupported()) {
        log("Extension is not supported on this platform.");
        return std::make_shared<rt::Clip>();
    }
    auto& sharing = rt->sharing();
    log("will create.");
    // Runs for every supported panel, while the listeners below are added for the first one only.
    sharing.create();
    if (!sharingHeard_) {
        // One set of listeners serves every panel: the bridge is the same one each time.
        sharingHeard_ = true;
        for (auto type : {rt::MailEvent::CANCELLED, rt::MailEvent::FAILED, rt::MailEvent::SAVED,
                          rt::MailEvent::SENT})
            sharing.addEventListener(type, shared_from_this(), &Sharing::onMailEvent);
        for (auto type : {rt::ComposerEvent::CANCELLED, rt::ComposerEvent::FINISHED})
            sharing.addEventListener(type, shared_from_this(), &Sharing::onShareEvent);
    }
    log("Social sharing bridge created.");
    // Kept because the share methods run later, on a click. There is one link for all panels: the
    // latest call's replaces the one before, also for a panel still on screen.
    appUrl_ = appURL;

    // A panel asked for while the preloader still reads the art: its file is read now, or
    // the panel would come without its buttons.
    rt->library().readNow("ShareIcons");
    // create() may give null; the empty clip below then stands in, so the caller can place the
    // result without a check.
    auto panel = rt->library().create<rt::Clip>("ShareIcons");
    if (!panel) panel = std::make_shared<rt::Clip>();
    // A single listener on the panel covers all its buttons; shareIconsHandler() works out which
    // one was hit.
    panel->addEventListener(rt::MouseEvent::CLICK, shared_from_this(), &Sharing::shareIconsHandler);
    return panel;
}

// Replaces image_ with a new capture. Anyone still holding the earlier raster's shared_ptr keeps
// it intact. If the stage is gone by the time the timer fires, the old image stays.
void Sharing::captureShareImage() {
    auto stage = publishedStage();
    if (!stage) return;
    // Rounds to the nearest pixel: a width of 799.6 gives 800, where the cast alone would give
    // 799.
    const int w = static_cast<int>(std::lround(stage->stageWidth()));
    const int h = static_cast<int>(std::lround(stage->stageHeight()));
    image_ = rt::captureStage(*stage, w, h);
}

void Sharing::shareIconsHandler(rt::Event& e) {
    // The panel's child the click fell in: the target or its ancestor just below the panel.
    auto panel = std::dynamic_pointer_cast<rt::DisplayObject>(e.currentTarget());
    // For a click on a shape inside fbBtn, the target is the shape; its parent is not the panel,
    // so the loop climbs once and stops at fbBtn. For a click on the panel itself the loop climbs
    // past it to the top of the tree, and the check below then rejects the result.
    auto hit = std::dynamic_pointer_cast<rt::DisplayObject>(e.target());
    while (hit && hit->parent() && hit->parent() != panel) hit = hit->parent();
    if (!hit || !panel || hit->parent() != panel) return;
    // The instance names in the ShareIcons art select the action, so renaming a child there
    // silently disables its button. A name not listed here does nothing.
    const std::string& name = hit->name();
    if (name == "fbBtn")
        shareFacebook();
    else if (name == "twitterBtn")
        shareTwitter();
    else if (name == "weiboBtn")
        shareSinaWeibo();
    else if (name == "mailBtn")
        shareImageEmail();
    else if (name == "fenxiangBtn")
        sendGenericMessageWithImage();
}

void Sharing::shareImageEmail() {
    auto rt = publishedRuntime();
    if (!rt) return;
    log("Email composer w/image...");
    const std::string lang = device_->language();
    if (rt->sharing().isMailAvailable()) {
        // The configured text and the link are joined by one space. The image may still be null
        // when no capture has run.
        rt->sharing().showMailComposer(texts().mailSubject.forLanguage(lang), {},
                                       texts().mailMessage.forLanguage(lang) + " " + appUrl_, false,
                                       image_);
        return;
    }
    // Reached only when mail is unavailable, so the user sees either the composer or this alert.
    // The language must be exactly "zh-CN" for the Chinese text.
    invokeDialog(lang == "zh-CN" ? "设备电子邮箱未启用。"
                                 : "Email is not available on this device.");
    log("Email is not available on this device.");
}

namespace {

// What differs between the social networks; shareSocial() holds the flow they have in common.
struct SocialTarget {
    rt::SocialService service;
    // A pointer to member and not the text itself: it names the field, and shareSocial() reads it
    // from the current settings when the share happens.
    mayday::ShareSettings::Cases mayday::ShareSettings::*message;
    bool logsUnavailable;
    const char* alertZh;
    const char* alertOther;
};

}  // namespace

// Opens the composer or shows the alert, never both. A finished share is not known on return: it
// is reported later through onShareEvent().
static void shareSocial(Sharing& sharing, HubLogConsole& console, rt::Runtime& rt,
                        const std::string& lang, const std::string& link,
                        const std::shared_ptr<const rt::Raster>& image, const SocialTarget& t) {
    if (rt.sharing().isSocialAvailable(t.service)) {
        rt.sharing().showSocialComposer(t.service, (texts().*t.message).forLanguage(lang), image,
                                        link);
        return;
    }
    // The flag governs only the console line; the alert follows in either case.
    if (t.logsUnavailable) console.log("social composer service not available on device.");
    sharing.invokeDialog(lang == "zh-CN" ? t.alertZh : t.alertOther);
}

void Sharing::shareFacebook() {
    if (auto rt = publishedRuntime())
        shareSocial(*this, *console_, *rt, device_->language(), appUrl_, image_,
                    {rt::SocialService::Facebook, &mayday::ShareSettings::facebookMessage, true,
                     "请在iOS设置中登陆Facebook", "Please login facebook on iOS 6+ Settings."});
}

void Sharing::shareTwitter() {
    if (auto rt = publishedRuntime())
        shareSocial(*this, *console_, *rt, device_->language(), appUrl_, image_,
                    {rt::SocialService::Twitter, &mayday::ShareSettings::twitterMessage, true,
                     "请在iOS设置中登陆Twitter", "Please login Twitter on iOS 6+ Settings."});
}

// Same flow as the two above, but an unavailable service is not logged, since the flag is false.
void Sharing::shareSinaWeibo() {
    if (auto rt = publishedRuntime())
        shareSocial(*this, *console_, *rt, device_->language(), appUrl_, image_,
                    {rt::SocialService::SinaWeibo, &mayday::ShareSettings::weiboMessage, false,
                     "请在iOS设置中登陆新浪微博", "Please login SINA WEIBO on iOS 6+ Settings."});
}

void Sharing::sendGenericMessageWithImage() {
    auto rt = publishedRuntime();
    if (!rt) return;
    if (!rt->sharing().isGenericShareAvailable()) {
        log("Generic share doesn't work on this platform.");
        return;
    }
    // Every language but "zh-CN" is reduced to the key "other" before the lookup, whereas mail and
    // the social networks pass the device's language unchanged.
    const std::string lang = device_->language() == "zh-CN" ? "zh-CN" : "other";
    const std::string title = texts().genericTitle.forLanguage(lang);
    // No separator is added here, unlike in the mail text, so a gap before the link has to be part
    // of the configured message.
    const std::string message = texts().genericMessage.forLanguage(lang) + appUrl_;
    log("Sending generic share img intent...");
    std::weak_ptr<Sharing> self = weak_from_this();
    // The callback may come after this object is gone, so it locks a weak pointer and then does
    // nothing.
    rt->sharing().shareGeneric(title, message, true, image_, 10, 10, [self] {
        if (auto sharing = self.lock()) sharing->log("Generic share with image completed.");
    });
    // Says only that the request was handed over; completion is logged by the callback above.
    log("Did send generic share img intent.");
}

// Of the four mail outcomes only SENT is shown to the user; the others go to the console alone.
void Sharing::onMailEvent(rt::Event& e) {
    const auto type = e.type();
    if (type == rt::MailEvent::CANCELLED) {
        log("Mail canceled.");
    } else if (type == rt::MailEvent::FAILED) {
        auto* mail = dynamic_cast<rt::MailEvent*>(&e);
        // The error text is left empty if the event turns out not to be a MailEvent.
        log("Mail failed:" + (mail ? mail->error : std::string()));
    } else if (type == rt::MailEvent::SAVED) {
        log("Mail saved.");
    } else if (type == rt::MailEvent::SENT) {
        log("Mail sent!");
        invokeDialog(device_->language() == "zh-CN" ? "邮件发送成功。" : "Mail sent.");
    }
}

void Sharing::onShareEvent(rt::Event& e) {
    // The listener is registered for CANCELLED too, but a cancelled composer ends here without a
    // log line or an alert.
    if (e.type() != rt::ComposerEvent::FINISHED) return;
    log("share finished.");
    invokeDialog(device_->language() == "zh-CN" ? "分享成功。" : "Share finished.");
}

// ---- Alert ----------------------------------------------------------------------------------

void Sharing::invokeDialog(const std::string& text) {
    game::debugLog("invokeDialog..." + text);
    log("invokeDialog...");
    auto rt = publishedRuntime();
    if (!rt) return;
    try {
        auto& dialogs = rt->dialogs();
        // Uses the same id, 0, as the quit dialog. The two are told apart by ticket: this alert's
        // is not recorded in QuitDialog, so pressing its OK does not quit the game.
        dialogs.showAlert(0, text, "", "OK");
        // Listened to once: every alert's cancel reaches the one handler.
        if (!dialogCancelHeard_) {
            // Reached only after showAlert() has returned. If that throws, the flag stays false
            // and the next alert tries to register again.
            dialogCancelHeard_ = true;
            dialogs.addEventListener(rt::DialogClosedEvent::CANCELLED, shared_from_this(),
                                     &Sharing::dialog_dialogCancelledHandler);
        }
    } catch (const std::exception& e) {
        log("ERROR::" + std::string(e.what()));
    }
}

void Sharing::dialog_dialogCancelledHandler(rt::Event& e) {
    auto* closed = dynamic_cast<rt::DialogClosedEvent*>(&e);
    if (!closed) return;
    // Logging is the whole reaction: no caller waits for an alert's result.
    log("Dialog Cancelled: id=" + std::to_string(closed->id) + " data=" + closed->button);
}

// ---- Rating ---------------------------------------------------------------------------------

void Sharing::initRateApp(const std::string& appId) {
    auto rt = publishedRuntime();
    if (!rt) return;
    // One try covers the whole sequence, so an exception at any step skips the remaining ones,
    // including the launch count at the end.
    try {
        auto& rating = rt->rating();
        rating.start();
        log("Rating supported: " + std::string(boolWord(rating.isSupported())));
        log("Rating version: " + rating.version());
        log("Rating state: " + rating.state());
        // These thresholds are set again on each call, before the launch is counted.
        rating.setLaunchesUntilPrompt(2);
        rating.setSignificantEventsUntilPrompt(5);
        if (!ratingHeard_) {
            // The service is the same on every call: one set of listeners reports for all.
            ratingHeard_ = true;
            std::weak_ptr<Sharing> self = weak_from_this();
            for (auto type : {rt::RatingEvent::DIALOG_DISPLAYED, rt::RatingEvent::DIALOG_CANCELLED,
                              rt::RatingEvent::RATE_SELECTED, rt::RatingEvent::LATER_SELECTED,
                              rt::RatingEvent::DECLINE_SELECTED})
                rating.addEventListener(
                    type,
                    [self](rt::Event& ev) {
                        if (auto sharing = self.lock()) sharing->log(std::string(ev.type()));
                    },
                    self);
        }
        // On Android the id is the configured prefix plus appId, so a prefix "a.b." and "game"
        // give "a.b.game". Elsewhere appId is passed as it is.
        if (device_->isForAndroid())
            rating.setAndroidAppId(texts().androidPackagePrefix + appId);
        else
            rating.setIosAppId(appId);
        // Comes last so that the thresholds, the listeners and the app id are in place if counting
        // this launch brings up the prompt.
        rating.appLaunched();
    } catch (const std::exception& e) {
        log("ERROR::" + std::string(e.what()));
    }
}

void Sharing::rateApp() {
    if (auto rt = publishedRuntime()) rt->rating().rate();
}

// ---- Local notification ---------------------------------------------------------------------

void Sharing::sendLocalNotification(const std::string& text) {
    auto rt = publishedRuntime();
    if (!rt) return;
    auto& service = rt->notifications();
    if (!notificationsStarted_) {
        // Set before start(), so a start that throws is logged once and not repeated by later
        // calls. The scheduling below is attempted all the same.
        notificationsStarted_ = true;
        log("Starting the notification service...");
        try {
            service.start();
            std::weak_ptr<Sharing> self = weak_from_this();
            service.addEventListener(
                rt::NotificationEvent::DISPLAYED, [](rt::Event&) {}, self);
            service.addEventListener(
                rt::NotificationEvent::SELECTED,
                [self](rt::Event& ev) {
                    auto sharing = self.lock();
                    auto* n = dynamic_cast<rt::NotificationEvent*>(&ev);
                    // Both are needed: the object for its log, and the cast event for the id to
                    // cancel.
                    if (!sharing || !n) return;
                    sharing->log(std::string(ev.type()) + "::[" + std::to_string(n->id) +
                                 "]::" + n->data);
                    try {
                        if (auto r = publishedRuntime()) r->notifications().cancel(n->id);
                    } catch (const std::exception&) {
                        // A notification that cannot be cancelled is gone already.
                    }
                },
                self);
        } catch (const std::exception& e) {
            log("ERROR:" + std::string(e.what()));
        }
    }
    // A separate try, so a failure while starting the service does not skip the scheduling, and a
    // failure here stays out of the caller's way.
    try {
        // Clears what earlier calls scheduled before adding the new one, so repeated calls leave
        // one pending notification, with the latest text.
        service.cancelAll();
        service.setBadgeNumber(1);
        rt::LocalNotification n;
        n.id = kNotificationId;
        n.title = text;
        n.body = "Hello World!";
        // One hour: a call at 10:00 sets the first notification for 11:00, and the daily repeat
        // follows from there.
        n.delaySeconds = 3600;
        n.icon = service.flagIcon();
        n.repeat = rt::LocalNotification::Repeat::Daily;
        log("Sending the local notification " + std::to_string(n.id) + "...");
        service.schedule(n);
    } catch (const std::exception& e) {
        log("ERROR" + std::string(e.what()));
    }
}

// ---- Store pages ----------------------------------------------------------------------------

void Sharing::moreGames(const std::string& account, const std::string& iosAccount) {
    game::debugLog("more games");
    auto rt = publishedRuntime();
    if (!rt) return;
    const auto& s = texts();
    std::string page;
    // The system decides which argument counts and the other is ignored: on Android with account
    // "gmail" and iosAccount "sina", the page is amazonGmail.
    if (device_->isForAndroid() || device_->isWindows()) {
        if (account == "orrinVale")
            page = s.amazonOrrinVale;
        else if (account == "gmail")
            page = s.amazonGmail;
    } else {
        if (iosAccount == "gmail")
            page = s.appStoreGmail;
        else if (iosAccount == "sina")
            page = s.appStoreSina;
    }
    // An unknown key and an address left empty in the configuration both end here with nothing
    // opened.
    if (!page.empty()) rt->browser().open(page, "_blank");
}

// ---- Save image -----------------------------------------------------------------------------

std::shared_ptr<rt::Clip> Sharing::getSaveImgBtn() {
    // Every call returns the same button, so its click listener is attached just once, when it is
    // made.
    if (saveButton_) return saveButton_;
    auto rt = publishedRuntime();
    if (rt) {
        // Kept for the run: its art must be read before it is made, not after.
        rt->library().readNow("SaveImageBtn");
        saveButton_ = rt->library().create<rt::Clip>("SaveImageBtn");
    }
    if (!saveButton_) saveButton_ = std::make_shared<rt::Clip>();
    enableSaveImage(saveButton_);
    return saveButton_;
}

// Each call adds another click listener, so a button passed twice would react twice to one click.
// getSaveImgBtn() passes its own only when it creates it.
void Sharing::enableSaveImage(const std::shared_ptr<rt::Clip>& button) {
    if (!button) return;
    std::weak_ptr<Sharing> self = weak_from_this();
    button->addEventListener(
        rt::MouseEvent::CLICK,
        [self](rt::Event&) {
            if (auto sharing = self.lock()) sharing->SaveImageToCameraRoll();
        },
        self);
    button->setButtonMode(true);
}

void Sharing::SaveImageToCameraRoll() {
    game::debugLog("SaveImageToCameraRoll...");
}

}  // namespace mobile
