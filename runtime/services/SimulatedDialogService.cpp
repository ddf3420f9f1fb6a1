/*
 * Shows dialogs as modal forms on the stage and reports which button answered each. Both show
 * calls write their trace line and go through open, which numbers the dialog with a ticket, builds
 * its layer and records it in open_. A button click or closeTopmost then ends in close, which
 * drops the record and dispatches the closed event. The ticket identifies a dialog rather than the
 * caller's id, so two dialogs with the same id can be open together.
 */
#include "services/SimulatedDialogService.h"

#include <algorithm>

#include "display/Container.h"
#include "display/Stage.h"
#include "log/Trace.h"
#include "services/ServiceForm.h"

namespace rt {

void SimulatedDialogService::start() {
    trace_.write("dialog", "start");
}

std::uint64_t SimulatedDialogService::showMultipleChoice(int id, const std::string& title,
                                                         const std::string& message,
                                                         const std::vector<std::string>& buttons) {
    std::string line =
        "dialog.multi " + std::to_string(id) + " " + quoteText(title) + " " + quoteText(message);
    for (const auto& b : buttons) line += " " + quoteText(b);
    trace_.writeLine(line);
    return open(id, title, message, buttons);
}

std::uint64_t SimulatedDialogService::showAlert(int id, const std::string& title,
                                                const std::string& message,
                                                const std::string& button) {
    trace_.write("dialog", "alert", {id, title, message, button});
    return open(id, title, message, {button});
}

std::uint64_t SimulatedDialogService::open(int id, const std::string& title,
                                           const std::string& message,
                                           std::vector<std::string> buttons) {
    const std::uint64_t ticket = nextTicket_++;
    // The layer is built first, while `buttons` still holds the labels that are moved into the
    // record below.
    auto layer = makeLayer(ticket, title, message, buttons);
    if (auto stage = stage_.lock()) stage->addChild(layer);
    // Recorded even when the stage is gone, so closeTopmost can still answer the dialog.
    open_.push_back({id, ticket, std::move(buttons), layer});
    return ticket;
}

std::shared_ptr<Container> SimulatedDialogService::makeLayer(
    std::uint64_t ticket, const std::string& title, const std::string& message,
    const std::vector<std::string>& buttons) {
    ServiceForm form;
    form.name = "dialog";
    form.title = title;
    form.message = message;
    form.modal = true;
    // The handlers hold the service weakly, because the service itself keeps the layer in open_.
    // Taking the pointer needs a service owned by a shared_ptr.
    std::weak_ptr<SimulatedDialogService> self =
        std::static_pointer_cast<SimulatedDialogService>(shared_from_this());
    for (std::size_t i = 0; i < buttons.size(); ++i)
        form.buttons.push_back({"b" + std::to_string(i), buttons[i], [self, ticket, i] {
                                    if (auto s = self.lock()) s->close(ticket, static_cast<int>(i));
                                }});
    auto stage = stage_.lock();
    return form.build(stage ? stage->stageWidth() : 640, stage ? stage->stageHeight() : 480);
}

int SimulatedDialogService::lowestLayerIndex() const {
    auto stage = stage_.lock();
    if (!stage) return -1;
    int lowest = -1;
    for (const auto& o : open_) {
        // A negative index is skipped, so the indices 5, -1 and 3 give 3.
        const int i = stage->getChildIndex(*o.layer);
        if (i >= 0 && (lowest < 0 || i < lowest)) lowest = i;
    }
    return lowest;
}

bool SimulatedDialogService::closeTopmost(int position) {
    if (open_.empty()) return false;
    const auto& top = open_.back();
    if (position < 0 || position >= static_cast<int>(top.buttons.size())) return false;
    // The ticket goes by value, since close erases the record `top` refers to.
    close(top.ticket, position);
    return true;
}

void SimulatedDialogService::close(std::uint64_t ticket, int position) {
    auto it = std::find_if(open_.begin(), open_.end(),
                           [ticket](const Open& o) { return o.ticket == ticket; });
    // A ticket already closed finds nothing, so a dialog reports its closing once.
    if (it == open_.end()) return;
    const int id = it->id;
    if (auto parent = it->layer->parent()) parent->removeChild(*it->layer);
    // The record goes before the event is dispatched, so a listener that counts or opens dialogs
    // no longer finds this one; the id was copied for that reason.
    open_.erase(it);
    trace_.write("dialog", "closed", {id, std::to_string(position)});
    DialogClosedEvent e(DialogClosedEvent::CLOSED, id, std::to_string(position), ticket);
    dispatchEvent(e);
}

}  // namespace rt
