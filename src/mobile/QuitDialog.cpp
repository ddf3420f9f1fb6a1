/*
 * Asks the player to confirm leaving and turns the answer into a broadcast. show() opens the
 * question and keeps the ticket the dialog service returns; onClosed() later matches a closing
 * against those tickets and, for the first button, dispatches QUIT. Exiting is left to whoever
 * listens for that event.
 */
#include "mobile/QuitDialog.h"

#include <algorithm>

#include "Runtime.h"
#include "base/Log.h"
#include "event/EventBroadcaster.h"
#include "event/GlobalEvent.h"
#include "mobile/DeviceProfile.h"
#include "mobile/HubLogConsole.h"
#include "mobile/HubPlatform.h"

namespace mobile {

QuitDialog::QuitDialog(std::shared_ptr<DeviceProfile> device,
                       std::shared_ptr<HubLogConsole> console)
    : device_(std::move(device)), console_(std::move(console)) {}

void QuitDialog::quitGameDialog() {
    static const std::string chinese = "確認退出遊戲？";
    game::debugLog(chinese);
    const std::string lang = device_->getSysLang(true);
    game::debugLog(lang);
    // The comparison is exact: any code other than these two gets the English title.
    const std::string title =
        lang == "zh" || lang == "zh-CN" ? chinese : "Are you sure to quit game?";
    game::debugLog(title);
    show(title);
}

void QuitDialog::show(const std::string& title) {
    auto rt = publishedRuntime();
    if (!rt) return;
    auto& dialogs = rt->dialogs();
    // One listener serves every quit dialog, since openTickets_ tells them apart. It holds a weak
    // pointer, so the service does not keep this object alive.
    if (!closedHeard_) {
        closedHeard_ = true;
        std::weak_ptr<QuitDialog> self = weak_from_this();
        dialogs.addEventListener(
            rt::DialogClosedEvent::CLOSED,
            [self](rt::Event& e) {
                if (auto dialog = self.lock()) dialog->onClosed(e);
            },
            self);
    }
    openTickets_.push_back(dialogs.showMultipleChoice(0, title, "", {"OK", "Cancel"}));
}

void QuitDialog::onClosed(rt::Event& e) {
    auto* closed = dynamic_cast<rt::DialogClosedEvent*>(&e);
    if (!closed) return;
    console_->log("Dialog Closed: id=" + std::to_string(closed->id) + " button=" + closed->button);
    // Every dialog of the service reports here (alerts use the same id): only the closing of
    // a quit dialog this hub opened may quit.
    auto it = std::find(openTickets_.begin(), openTickets_.end(), closed->ticket);
    if (it == openTickets_.end()) return;
    // A ticket is spent by its first closing, whichever button was pressed, so a repeated report
    // for the same dialog stops at the check above.
    openTickets_.erase(it);
    // The button arrives as the text of its index in {"OK", "Cancel"}: "0" is OK, while "1" only
    // drops the ticket.
    if (closed->button == "0") {
        event::GlobalEvent quit(event::GlobalEvent::QUIT);
        event::EventBroadcaster::getIns().dispatchEvent(quit);
        console_->log("dispatchEvent(new GlobalEvent(GlobalEvent.QUIT))");
    }
}

void QuitDialog::runDialogServer() {
    if (serverRun_) return;
    serverRun_ = true;
    auto rt = publishedRuntime();
    if (!rt) return;
    try {
        auto& dialogs = rt->dialogs();
        dialogs.start();
        console_->log("Dialog Supported: " + std::string(dialogs.isSupported() ? "true" : "false"));
        console_->log("Dialog Version: " + dialogs.version());
    } catch (const std::exception& e) {
        // A service that fails to start is logged here, and the exception does not reach the
        // caller.
        console_->log("ERROR::" + std::string(e.what()));
    }
}

}  // namespace mobile
