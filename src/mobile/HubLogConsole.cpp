/*
 * Keeps one text field for diagnostics and copies its messages to the platform's console record
 * when a runtime is published. Logging works without a stage; createLogUI needs one, and from then
 * on a timer keeps the field above what is added later.
 */
#include "mobile/HubLogConsole.h"

#include "Runtime.h"
#include "display/TextField.h"
#include "mobile/HubPlatform.h"
#include "time/Timer.h"

namespace mobile {

HubLogConsole::HubLogConsole() : text_(std::make_shared<rt::TextField>()) {}

void HubLogConsole::log(std::string_view message) {
    // A frozen console drops the message altogether, from the record too.
    if (frozen_) return;
    text_->setText(std::string(message));
    if (auto rt = publishedRuntime()) rt->console().write(std::string(message));
}

void HubLogConsole::log(double message) {
    log(std::string_view(rt::formatNumber(message)));
}

void HubLogConsole::createLogUI(int yPos) {
    auto stage = publishedStage();
    auto rt = publishedRuntime();
    if (!stage || !rt) return;
    rt::TextFormat format;
    format.font = "Arial";
    format.size = 25;
    format.color = 0xff00ff00;
    text_->setFormat(format);
    // One line of the 25-point text.
    text_->setFieldSize(stage->stageWidth(), 34);
    text_->setWordWrap(true);
    text_->setMouseEnabled(false);
    text_->setText("Ready");
    rt->console().write("Ready");
    text_->setY(yPos);
    text_->setName("logConsole");
    stage->addChild(text_);
    shown_ = true;
    auto timer = rt::Timer::create(rt->schedulerPtr(), 1000, 0);
    // The tick holds the console weakly and does nothing once it is gone.
    std::weak_ptr<HubLogConsole> self = weak_from_this();
    timer->addEventListener(rt::Event::TIMER, [self](rt::Event&) {
        if (auto console = self.lock()) console->logToTop();
    });
    timer->start();
}

void HubLogConsole::logToTop() {
    auto stage = publishedStage();
    // The index is valid only for a direct child of this stage. With five children, the top is
    // index 4.
    if (!shown_ || !stage || text_->parent() != stage) return;
    stage->setChildIndex(*text_, stage->numChildren() - 1);
}

void HubLogConsole::devMode() {
    if (auto rt = publishedRuntime()) rt->fpsOverlay().setShown(true);
}

}  // namespace mobile
