/*
 * Answers which ways of sharing exist and plays the composers for them. An availability answer
 * comes from an override if one is set, otherwise from the device's name. Both composers go
 * through `showForm`, whose buttons end in `finishMail` or `finishComposer`; these close the form
 * and dispatch the outcome. The generic share has no form and just calls back through the
 * scheduler. The show calls do not check availability themselves.
 */
#include "services/SimulatedSharingService.h"

#include "display/ArtSource.h"
#include "display/Container.h"
#include "log/Trace.h"
#include "services/ServiceForm.h"
#include "system/Device.h"
#include "time/Scheduler.h"

namespace rt {

std::string_view socialServiceName(SocialService s) {
    switch (s) {
        case SocialService::Facebook:
            return "facebook";
        case SocialService::Twitter:
            return "twitter";
        case SocialService::SinaWeibo:
            return "sinaweibo";
    }
    // Reached only by a value outside the enumeration, as each listed service returns above.
    return "unknown";
}

namespace {

// The name a composer shows its service by.
std::string_view socialServiceTitle(SocialService s) {
    switch (s) {
        case SocialService::Facebook:
            return "Facebook";
        case SocialService::Twitter:
            return "Twitter";
        case SocialService::SinaWeibo:
            return "Sina Weibo";
    }
    return "";
}

// A null image gives the none argument; one 640 wide and 480 high gives the word 640x480.
TraceArg imageArg(const SharingService::Image& image) {
    if (!image) return TraceArg::none();
    return TraceArg::word(std::to_string(image->width) + "x" + std::to_string(image->height));
}

}  // namespace

bool SimulatedSharingService::profileIsIos() const {
    // The names must match exactly; a device with any other name counts as not iOS.
    const auto& n = device_.name();
    return n == "iphone" || n == "iphone5" || n == "ipad";
}

bool SimulatedSharingService::profileIsAndroid() const {
    return device_.name() == "android";
}

bool SimulatedSharingService::isSupported() const {
    // An override wins even when it is false: `value_or` falls back to the profile only when
    // nothing is set.
    return overrides_.supported.value_or(profileIsIos() || profileIsAndroid());
}

void SimulatedSharingService::create() {
    trace_.write("share", "create");
}

bool SimulatedSharingService::isMailAvailable() const {
    return overrides_.mail.value_or(profileIsIos() || profileIsAndroid());
}

void SimulatedSharingService::showMailComposer(const std::string& subject,
                                               const std::vector<std::string>& recipients,
                                               const std::string& body, bool html,
                                               const Image& image) {
    std::string to;
    // Joins the recipients with commas and no spaces: "a" and "b" become "a,b", and an empty list
    // stays an empty string.
    for (const auto& r : recipients) to += (to.empty() ? "" : ",") + r;
    trace_.write("share", "mail", {subject, to, body, html, imageArg(image)});
    showForm("E-mail", subject + "\n" + body,
             {{"cancelBtn", "Cancel", true, MailEvent::CANCELLED},
              {"saveBtn", "Save", true, MailEvent::SAVED},
              {"sendBtn", "Send", true, MailEvent::SENT}});
}

bool SimulatedSharingService::isSocialAvailable(SocialService service) const {
    // Only the iOS profiles have social services by default; the Android profile needs an override
    // to offer one.
    const bool ios = profileIsIos();
    switch (service) {
        case SocialService::Facebook:
            return overrides_.facebook.value_or(ios);
        case SocialService::Twitter:
            return overrides_.twitter.value_or(ios);
        case SocialService::SinaWeibo:
            return overrides_.sinaWeibo.value_or(ios);
    }
    return false;
}

void SimulatedSharingService::showSocialComposer(SocialService service, const std::string& message,
                                                 const Image& image, const std::string& link) {
    trace_.write(
        "share", "social",
        {TraceArg::word(std::string(socialServiceName(service))), message, imageArg(image), link});
    // The false in each button marks a composer report, where the e-mail buttons pass true.
    showForm(std::string(socialServiceTitle(service)), message + "\n" + link,
             {{"cancelBtn", "Cancel", false, ComposerEvent::CANCELLED},
              {"postBtn", "Post", false, ComposerEvent::FINISHED}});
}

bool SimulatedSharingService::isGenericShareAvailable() const {
    return overrides_.generic.value_or(profileIsIos() || profileIsAndroid());
}

void SimulatedSharingService::shareGeneric(const std::string& title, const std::string& message,
                                           bool flag, const Image& image, double x, double y,
                                           std::function<void()> done) {
    trace_.write("share", "generic", {title, message, flag, imageArg(image), x, y});
    auto scheduler = scheduler_.lock();
    // The trace line is written in any case, but without a callback or a living scheduler nothing
    // is called later. A delay of 0 still goes through the scheduler, and the weak pointer to this
    // service ties the callback to its lifetime.
    if (done && scheduler) scheduler->callLater(0, std::move(done), weak_from_this());
}

void SimulatedSharingService::showForm(const std::string& heading, const std::string& text,
                                       std::vector<ComposerButton> buttons) {
    // One composer at a time: opening a second takes the first away without reporting any outcome
    // for it.
    closeForm();
    ServiceForm form;
    form.name = "composer";
    form.title = heading;
    form.message = text;
    form.width = 440;
    form.messageLines = 5;
    form.messageAlign = TextFormat::Align::Left;
    // The form is held by this service and holds the button handlers, so a strong pointer in them
    // would keep the service alive in a cycle.
    std::weak_ptr<SimulatedSharingService> self =
        std::static_pointer_cast<SimulatedSharingService>(shared_from_this());
    // The handlers copy `mail` and `type` because `buttons` is gone once this method returns. The
    // copied `type` is still only a view, so the text it names must outlive the form.
    for (auto& [name, label, mail, type] : buttons)
        form.buttons.push_back({name, label, [self, mail = mail, type = type] {
                                    // The locked pointer keeps the service alive until its report
                                    // has been dispatched.
                                    auto s = self.lock();
                                    if (!s) return;
                                    if (mail)
                                        s->finishMail(type);
                                    else
                                        s->finishComposer(type);
                                }});
    form_ = showServiceForm(stage_, form);
}

void SimulatedSharingService::closeForm() {
    closeServiceForm(form_);
}

void SimulatedSharingService::finishMail(std::string_view type, const std::string& error) {
    // Closed before the dispatch, so that a listener which opens a new composer in response does
    // not have it closed again here. The buttons leave `error` empty; a script can pass one.
    closeForm();
    MailEvent e(type, error);
    dispatchEvent(e);
}

void SimulatedSharingService::finishComposer(std::string_view type) {
    // The same order as for e-mail: close first, then report.
    closeForm();
    ComposerEvent e(type);
    dispatchEvent(e);
}

}  // namespace rt
