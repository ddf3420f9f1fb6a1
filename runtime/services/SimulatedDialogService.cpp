#include "services/SimulatedDialogService.h"

#include <algorithm>

#include "display/ArtSource.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "display/TextField.h"
#include "system/Trace.h"

namespace rt {

namespace {

std::shared_ptr<Shape> box(Rect r, std::uint32_t argb) {
    return std::make_shared<Shape>(std::make_shared<RectArt>(r, argb));
}

std::shared_ptr<TextField> label(const std::string& text, Rect r, double size, std::uint32_t argb) {
    auto t = std::make_shared<TextField>();
    TextFormat f;
    f.size = size;
    f.color = argb;
    f.align = TextFormat::Align::Center;
    t->setFormat(f);
    t->setWordWrap(true);
    t->setFieldSize(r.width, r.height);
    t->setX(r.x);
    t->setY(r.y);
    t->setText(text);
    t->setMouseEnabled(false);
    return t;
}

}  // namespace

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
    auto layer = makeLayer(ticket, title, message, buttons);
    if (auto stage = stage_.lock()) stage->addChild(layer);
    open_.push_back({id, ticket, std::move(buttons), layer});
    return ticket;
}

std::shared_ptr<Container> SimulatedDialogService::makeLayer(
    std::uint64_t ticket, const std::string& title, const std::string& message,
    const std::vector<std::string>& buttons) {
    auto stage = stage_.lock();
    const double w = stage ? stage->stageWidth() : 640, h = stage ? stage->stageHeight() : 480;
    auto layer = std::make_shared<Container>();
    layer->setName("dialog");
    // The cover takes every pointer event beside the dialog: it is modal.
    layer->addChild(box({0, 0, w, h}, 0x99000000));
    const Rect panel{w / 2 - 200, h / 2 - 90, 400, 180};
    layer->addChild(box(panel, 0xfff2f2f2));
    layer->addChild(
        label(title, {panel.x + 10, panel.y + 16, panel.width - 20, 40}, 20, 0xff202020));
    layer->addChild(
        label(message, {panel.x + 10, panel.y + 60, panel.width - 20, 40}, 14, 0xff404040));
    const double bw = 110, gap = 20;
    const double total = buttons.size() * bw + (buttons.empty() ? 0 : (buttons.size() - 1) * gap);
    double x = panel.x + (panel.width - total) / 2;
    std::weak_ptr<SimulatedDialogService> self =
        std::static_pointer_cast<SimulatedDialogService>(shared_from_this());
    for (std::size_t i = 0; i < buttons.size(); ++i, x += bw + gap) {
        auto button = std::make_shared<Container>();
        button->setName("b" + std::to_string(i));
        button->setX(x);
        button->setY(panel.y + panel.height - 56);
        button->addChild(box({0, 0, bw, 40}, 0xff3b6fb6));
        button->addChild(label(buttons[i], {0, 9, bw, 24}, 16, 0xffffffff));
        button->setButtonMode(true);
        button->addEventListener(Event::CLICK, [self, ticket, i](Event&) {
            if (auto s = self.lock()) s->close(ticket, static_cast<int>(i));
        });
        layer->addChild(button);
    }
    return layer;
}

bool SimulatedDialogService::closeTopmost(int position) {
    if (open_.empty()) return false;
    const auto& top = open_.back();
    if (position < 0 || position >= static_cast<int>(top.buttons.size())) return false;
    close(top.ticket, position);
    return true;
}

void SimulatedDialogService::close(std::uint64_t ticket, int position) {
    auto it = std::find_if(open_.begin(), open_.end(),
                           [ticket](const Open& o) { return o.ticket == ticket; });
    if (it == open_.end()) return;
    const int id = it->id;
    if (auto parent = it->layer->parent()) parent->removeChild(*it->layer);
    open_.erase(it);
    trace_.write("dialog", "closed", {id, std::to_string(position)});
    DialogClosedEvent e(DialogClosedEvent::CLOSED, id, std::to_string(position), ticket);
    dispatchEvent(e);
}

}  // namespace rt
