/*
 * Runs an inventory slot: hovering shows the title as a hint and animates the highlight, and a
 * click toggles the selection. The timeline carries the highlight: the handlers start "in" or
 * "out", and the frame scripts stop it at frame 10 or frame 1. While the icon is selected,
 * hovering leaves the timeline alone, so the highlight holds. At most one icon among siblings
 * stays marked, because selecting one clears the others before the control panel is told.
 */
#include "gui/ItemIcon.h"

#include <charconv>

#include "display/TextField.h"
#include "game/Game.h"
#include "game/Hint.h"
#include "game/HitArea.h"
#include "gui/ControlPanel.h"

namespace gui {

namespace {

std::shared_ptr<rt::TextField> countText(const rt::Container& icon) {
    auto amount = icon.child<rt::Container>("amount");
    return amount ? amount->child<rt::TextField>("itemsnum") : nullptr;
}

}  // namespace

ItemIcon::ItemIcon() {
    addFrameScript(1, &ItemIcon::frame1);
    addFrameScript(OVER_FRAME, &ItemIcon::frame10);
}

void ItemIcon::frame1() {
    stop();
    // This clears the flag alone; handlers already attached stay attached, which is why
    // listening() asks the dispatcher instead.
    init_ = false;
    setSelected(false);
    game::useHitChild(*this);
    setMouseChildren(false);
    setButtonMode(true);
    setUseHandCursor(true);
}

std::shared_ptr<ItemIcon> ItemIcon::self() {
    return sharedAs<ItemIcon>();
}

void ItemIcon::setSelected(bool selected) {
    selected_ = selected;
    if (auto mark = getChildByName("selection")) mark->setVisible(selected);
}

bool ItemIcon::highlighted() const {
    auto label = currentLabel();
    return label == "in" || label == "over";
}

void ItemIcon::initialize() {
    // When the first listen() returns false, the other two are not tried and init_ keeps its
    // value.
    if (!listen(rt::Event::MOUSE_OVER, &ItemIcon::onOver)) return;
    listen(rt::Event::MOUSE_OUT, &ItemIcon::onOut);
    listen(rt::Event::CLICK, &ItemIcon::onClick);
    init_ = true;
}

void ItemIcon::kill() {
    unlisten(rt::Event::MOUSE_OVER, &ItemIcon::onOver);
    unlisten(rt::Event::MOUSE_OUT, &ItemIcon::onOut);
    unlisten(rt::Event::CLICK, &ItemIcon::onClick);
    init_ = false;
}

bool ItemIcon::listening() const {
    return hasListener(rt::Event::MOUSE_OVER, this, &ItemIcon::onOver) ||
           hasListener(rt::Event::MOUSE_OUT, this, &ItemIcon::onOut) ||
           hasListener(rt::Event::CLICK, this, &ItemIcon::onClick);
}

unsigned ItemIcon::count() const {
    auto text = countText(*this);
    if (!text) return 0;
    unsigned value = 0;
    const auto& s = text->text();
    // The result stays 0 when the text has no leading digits or the number overflows; "12x" reads
    // as 12.
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

void ItemIcon::setCount(unsigned count) {
    if (auto text = countText(*this)) text->setText(std::to_string(count));
}

void ItemIcon::hideCount() {
    if (auto amount = getChildByName("amount")) amount->setVisible(false);
}

void ItemIcon::showCount() {
    if (auto amount = getChildByName("amount")) amount->setVisible(true);
}

void ItemIcon::onOver(rt::Event&) {
    gui::ControlPanel::showHint(title);
    if (!selected_) gotoAndPlay("in");
}

void ItemIcon::onOut(rt::Event&) {
    gui::ControlPanel::clearHint();
    if (!selected_) gotoAndPlay("out");
}

void ItemIcon::onClick(rt::Event&) {
    // Writing the selection may combine items and so remove this icon before we return.
    auto me = self();
    if (!me) return;
    if (selected_) {
        // Deselected; the highlight stays until the pointer leaves.
        setSelected(false);
        gui::ControlPanel::setSelected(nullptr);
        return;
    }
    if (auto container = parent()) {
        auto siblings = container->children();
        for (auto& child : siblings) {
            auto other = std::dynamic_pointer_cast<ItemIcon>(child);
            if (!other || other == me) continue;
            other->setSelected(false);
            // An icon that is already idle or fading is not sent through "out" again.
            if (other->highlighted()) other->gotoAndPlay("out");
        }
    }
    setSelected(true);
    gui::ControlPanel::setSelected(me);
    // After a hover the highlight is already up, and replaying "in" would restart it. `me` keeps
    // this object alive here even if the panel removed it.
    if (!highlighted()) gotoAndPlay("in");
}

}  // namespace gui
