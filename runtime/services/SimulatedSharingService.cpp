#include "services/SimulatedSharingService.h"

#include "display/ArtSource.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "system/Device.h"
#include "system/Trace.h"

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
    return "unknown";
}

namespace {

TraceArg imageArg(const SharingService::Image& image) {
    if (!image) return TraceArg::none();
    return TraceArg::word(std::to_string(image->width) + "x" + std::to_string(image->height));
}

}  // namespace

bool SimulatedSharingService::profileIsIos() const {
    const auto& n = device_.name();
    return n == "iphone" || n == "iphone5" || n == "ipad";
}

bool SimulatedSharingService::profileIsAndroid() const {
    return device_.name() == "android";
}

bool SimulatedSharingService::isSupported() const {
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
    for (const auto& r : recipients) to += (to.empty() ? "" : ",") + r;
    trace_.write("share", "mail", {subject, to, body, html, imageArg(image)});
    showForm("E-mail", subject + "\n" + body);
}

bool SimulatedSharingService::isSocialAvailable(SocialService service) const {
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
    showForm(std::string(socialServiceName(service)), message + "\n" + link);
}

bool SimulatedSharingService::isGenericShareAvailable() const {
    return overrides_.generic.value_or(profileIsIos() || profileIsAndroid());
}

void SimulatedSharingService::shareGeneric(const std::string& title, const std::string& message,
                                           bool flag, const Image& image, double x, double y,
                                           std::function<void()> done) {
    trace_.write("share", "generic", {title, message, flag, imageArg(image), x, y});
    if (done) done();
}

void SimulatedSharingService::showForm(const std::string& heading, const std::string& text) {
    closeForm();
    auto stage = stage_.lock();
    if (!stage) return;
    const double w = stage->stageWidth(), h = stage->stageHeight();
    form_ = std::make_shared<Container>();
    form_->setName("composer");
    // A form to look at, not to use: the composer's outcome comes from the script or test.
    form_->setMouseEnabled(false);
    form_->setMouseChildren(false);
    const Rect panel{w / 2 - 220, h / 2 - 110, 440, 220};
    form_->addChild(std::make_shared<Shape>(std::make_shared<RectArt>(panel, 0xf0f2f2f2)));
    auto field = std::make_shared<TextField>();
    TextFormat f;
    f.size = 16;
    f.color = 0xff202020;
    field->setFormat(f);
    field->setWordWrap(true);
    field->setFieldSize(panel.width - 20, panel.height - 20);
    field->setX(panel.x + 10);
    field->setY(panel.y + 10);
    field->setText(heading + "\n" + text);
    form_->addChild(field);
    stage->addChild(form_);
}

void SimulatedSharingService::closeForm() {
    if (!form_) return;
    if (auto parent = form_->parent()) parent->removeChild(*form_);
    form_.reset();
}

void SimulatedSharingService::finishMail(std::string_view type, const std::string& error) {
    closeForm();
    MailEvent e(type, error);
    dispatchEvent(e);
}

void SimulatedSharingService::finishComposer(std::string_view type) {
    closeForm();
    ComposerEvent e(type);
    dispatchEvent(e);
}

}  // namespace rt
