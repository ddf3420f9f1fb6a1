/*
 * Shows the inventory's items as a strip of icons and keeps slots, icons and selection in step.
 * The inventory calls in through one shared GUI object, which forwards to static functions working
 * on the bar held in run(); owned() must have stored that bar before an icon can be added. A
 * selection made through setSelected may start a combination, while autoSelect changes the
 * selection without one. A handler run on every frame scrolls the strip after the pointer, or to
 * its right end after an addition.
 */
#include "gui/ControlPanel.h"

#include <algorithm>
#include <cmath>

#include "Runtime.h"
#include "base/Log.h"
#include "display/Picture.h"
#include "display/Stage.h"
#include "game/Game.h"
#include "game/Hint.h"
#include "game/Inventory.h"
#include "gui/ItemIcon.h"

namespace gui {

using mayday::ItemIcon;

namespace {

// From one slot's left edge to the next: 68 + 21 = 89, so the slot with index 3 begins at x = 267.
constexpr double SLOTSTEP = ControlPanel::SLOTSIZE + ControlPanel::GAPWIDTH;

// The checks both GUI calls begin with: a bar to show the icons, and a registered item.
bool barAndItem(const char* operation, bool haveBar, const std::string& name) {
    if (!haveBar) {
        game::engineLog("[X]", "TopPanel", operation, "Instance of TopPanel wasn't created.");
        return false;
    }
    if (!game::Inventory::isItem(name)) {
        game::engineLog("[X]", "TopPanel", operation, "Item '" + name + "' isn't registered.");
        return false;
    }
    return true;
}

// The bar's answer to the inventory: the class-wide pair, whichever bar is on show.
class BarGUI : public game::InventoryGUI {
  public:
    bool addItemIcon(const std::string& name) override { return ControlPanel::addItemIcon(name); }
    bool removeItemIcon(const std::string& name) override {
        return ControlPanel::removeItemIcon(name);
    }
};

// Climbs from the node through its parents, the node itself included, so a picture inside an icon
// counts as the icon. A null node is within nothing.
bool within(const std::shared_ptr<rt::DisplayObject>& node, const rt::DisplayObject& object) {
    for (auto n = node; n; n = n->parent())
        if (n.get() == &object) return true;
    return false;
}

// Whether the pointer is over an icon as the pointer itself finds it: by its hit area, so
// that a gap in the picture counts, and also while the icon is still the one the pointer was
// last over (an earlier removal in the same combination moved it from under the pointer,
// and no pointer out has come yet). Off the stage there is no pointer: over nothing.
bool pointerOver(const rt::DisplayObject& object) {
    auto stage = object.stage();
    if (!stage) return false;
    auto runtime = object.runtime();
    // Without a runtime there is no pointer record to ask, so the object itself is tested at the
    // stage's mouse position.
    if (!runtime) return object.hitTestPoint(stage->mouseX(), stage->mouseY(), true);
    const auto& pointer = runtime->pointer();
    return within(pointer.targetAt({stage->mouseX(), stage->mouseY()}), object) ||
           within(pointer.hovered(), object);
}

std::string iconName(std::size_t index) {
    return "itemIcon_" + std::to_string(index);
}

// The item's picture from its icon class, by the class's base kind; none for any other kind.
std::shared_ptr<rt::DisplayObject> makePicture(rt::Runtime* runtime, const std::string& name) {
    auto item = game::Inventory::getItem(name);
    if (!runtime || !item || !item->icon) return nullptr;
    auto& library = runtime->library();
    switch (library.kindOf(*item->icon)) {
        case rt::SymbolKind::Clip:
        case rt::SymbolKind::Container:
            return library.create(*item->icon);
        case rt::SymbolKind::Picture:
            return std::make_shared<rt::Picture>(library.createPicture(*item->icon), true);
        default:
            return nullptr;
    }
}

}  // namespace

ControlPanel::ControlPanel() {
    addFrameScript(1, &ControlPanel::frame1);
}

void ControlPanel::owned() {
    // Owned and with its children: the rest of construction.
    auto self = sharedAs<ControlPanel>();
    if (!self) return;
    // The newest bar becomes the target of the static calls. Slots already in the run are left as
    // they are, and no icons are made for them here.
    run().instance = self;
    game::Game::selectedItemFrom(&ControlPanel::selected);
    run().uniqueItems = game::Inventory::uniqueItems();
    auto cont = iconsCont();
    auto mask = iconsMask();
    if (cont && mask) {
        cont->setMask(mask);
        // The listener sits on the mask, where scrolling() looks for it. If either part is missing
        // it is not added.
        mask->addEventListener(rt::Event::ENTER_FRAME, self, &ControlPanel::iconsMaskOnEnterFrame);
    }
}

void ControlPanel::frame1() {
    stop();
}

bool ControlPanel::scrolling() const {
    auto mask = iconsMask();
    return mask &&
           mask->hasListener(rt::Event::ENTER_FRAME, this, &ControlPanel::iconsMaskOnEnterFrame);
}

std::shared_ptr<game::InventoryGUI> ControlPanel::inventoryGUI() {
    // The object holds no bar of its own, so one instance serves however often the bar is
    // replaced.
    static const std::shared_ptr<game::InventoryGUI> gui = std::make_shared<BarGUI>();
    return gui;
}

void ControlPanel::showHint(const std::string& title) {
    auto hint = game::Game::hint();
    if (!hint) return;
    hint->showHint();
    hint->setText(title.empty() ? "Undefined" : title);
    // The label goes just above the bar, where it hides none of the slots, and clear of the
    // controls beside the bar (the arrows, the mute control), so that it never hides one.
    std::optional<double> top;
    // Held weakly, so that the hint does not keep the bar's neighbours alive. The list stays empty
    // unless the bar is on the stage and sits directly in the game's gui.
    std::vector<std::weak_ptr<const rt::DisplayObject>> others;
    if (auto bar = run().instance; bar && bar->stage()) {
        top = bar->boundsIn(nullptr).y - HINTGAP;
        auto game = game::Game::instance();
        if (auto gui = game ? game->gui() : nullptr; gui && bar->parent() == gui)
            for (const auto& child : gui->children())
                if (child != bar) others.push_back(child);
    }
    hint->keepAbove(top);
    hint->keepOff(std::move(others));
}

void ControlPanel::clearHint() {
    auto hint = game::Game::hint();
    if (!hint) return;
    hint->hideHint();
    hint->setText("");
}

int ControlPanel::findSlot(const std::string& name) {
    // Searching from the right finds the newest slot first. The size is made an int before 1 is
    // taken off, so an empty list starts at -1 and skips the loop instead of wrapping round.
    for (auto i = static_cast<int>(run().slots.size()) - 1; i >= 0; --i)
        if (run().slots[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

std::shared_ptr<ItemIcon> ControlPanel::makeIcon(const std::string& name, unsigned index) {
    std::shared_ptr<ItemIcon> icon;
    auto runtime = this->runtime();
    if (runtime && runtime->library().hasSymbol("ItemIcon"))
        icon = runtime->library().create<ItemIcon>("ItemIcon");
    if (!icon) {
        // No art for the icon: an empty one still keeps the slot.
        icon = std::make_shared<ItemIcon>();
        icon->setTimeline(nullptr);
        rt::runFirstFrameScripts(*icon);
    }
    icon->setName(iconName(index));
    icon->source = name;
    if (auto item = game::Inventory::getItem(name); item && item->title) icon->title = *item->title;
    // A count is of use only where one slot can gather several units, which is counted mode with
    // sameSlot.
    if (run().uniqueItems || !run().sameSlot) icon->hideCount();

    if (auto picture = makePicture(runtime.get(), name)) {
        double w = picture->width(), h = picture->height();
        // The longer side becomes 64 and the other keeps the proportion: 128 x 32 turns into 64 x
        // 16. A picture with no size is left unscaled, which also avoids dividing by zero.
        if (w >= h && w > 0) {
            picture->setWidth(ICONSIZE);
            picture->setHeight(h * ICONSIZE / w);
        } else if (h > 0) {
            picture->setHeight(ICONSIZE);
            picture->setWidth(w * ICONSIZE / h);
        }
        // Centred by what it draws: a drawing that does not begin at its origin would
        // otherwise sit off centre by as much, past the slot's frame.
        const rt::Rect drawn = picture->localMatrix().apply(picture->localBounds());
        const double ox = drawn.x - picture->x(), oy = drawn.y - picture->y();
        // Each axis gets the margin (68 - 64) / 2 = 2 plus half the room left over, so a 64 x 16
        // picture is drawn from x = 2 and y = 2 + 24 = 26. Taking off ox and oy puts the drawing
        // there rather than its origin.
        picture->setPosition((SLOTSIZE - ICONSIZE) / 2 + (ICONSIZE - picture->width()) / 2 - ox,
                             (SLOTSIZE - ICONSIZE) / 2 + (ICONSIZE - picture->height()) / 2 - oy);
        if (auto image = icon->child<rt::Container>("image"))
            image->addChild(picture);
        else
            icon->addChild(picture);
        icon->initialize();
    } else {
        game::engineLog("[X]", "TopPanel", "addItemIcon",
                        "Item's '" + name + "' image isn't exists.");
        icon->setMouseEnabled(false);
    }
    icon->setPosition(index * SLOTSTEP, 0);
    return icon;
}

bool ControlPanel::addItemIcon(const std::string& name) {
    constexpr const char* op = "addItemIcon";
    if (!barAndItem(op, run().instance != nullptr, name)) return false;
    int found = findSlot(name);
    if (run().uniqueItems && found >= 0) {
        game::engineLog("[X]", "TopPanel", op, "Item '" + name + "' already added.");
        return false;
    }
    auto bar = run().instance;
    // Unique mode has already refused a name that has a slot, so there this is a first slot. In
    // counted mode without sameSlot every unit takes a slot of its own.
    if (found < 0 || !run().sameSlot || run().uniqueItems) {
        auto index = static_cast<unsigned>(run().slots.size());
        auto icon = bar->makeIcon(name, index);
        if (auto cont = bar->iconsCont()) cont->addChild(icon);
        // No pointer-over event comes for an icon placed under a resting pointer.
        if (pointerOver(*icon)) showHint(icon->title);
        run().slots.push_back({name, 1, icon});
        found = static_cast<int>(index);
    } else {
        ++run().slots[static_cast<std::size_t>(found)].count;
    }
    // A copy, which keeps the icon and its count usable even if the list of slots changes during
    // the calls below.
    auto slot = run().slots[static_cast<std::size_t>(found)];
    slot.icon->setCount(slot.count);
    // This also runs when only a count was raised, so the slot that gained a unit becomes the
    // selection.
    if (run().autoPick) autoSelect(slot.icon);
    run().rewind = true;
    return true;
}

bool ControlPanel::removeItemIcon(const std::string& name) {
    constexpr const char* op = "removeItemIcon";
    if (!barAndItem(op, run().instance != nullptr, name)) return false;
    int found = findSlot(name);
    if (found < 0) {
        game::engineLog("[X]", "TopPanel", op, "Item '" + name + "' isn't added.");
        return false;
    }
    auto index = static_cast<std::size_t>(found);
    // Only a gathered slot with two or more units merely counts down. Its last unit falls through
    // to the removal of the slot: 3, 2, 1, then the icon goes.
    if (!run().uniqueItems && run().sameSlot && run().slots[index].count >= 2) {
        auto& slot = run().slots[index];
        --slot.count;
        slot.icon->setCount(slot.count);
        return true;
    }
    // This shared pointer keeps the icon alive after its slot is erased.
    auto icon = run().slots[index].icon;
    icon->kill();
    bool reselect = false;
    if (icon->selected() || run().selected == icon) {
        // The new choice waits until the slot is erased, so that the last slot is one that
        // remains. Requiring more than one slot here makes sure there is such a slot.
        if (run().autoPick && run().slots.size() > 1)
            reselect = true;
        else
            run().selected.reset();
    }
    // Asked before the icon leaves its parent: off the stage pointerOver answers false, and the
    // hint would stay up.
    if (pointerOver(*icon)) clearHint();
    if (auto parent = icon->parent()) parent->removeChild(*icon);
    // Name and position must match the index each slot will have after the erase. With slot 1 of
    // four removed, slot 2 becomes itemIcon_1 at x = 89 and slot 3 becomes itemIcon_2 at x = 178.
    for (std::size_t k = index + 1; k < run().slots.size(); ++k) {
        auto& moved = run().slots[k].icon;
        moved->setName(iconName(k - 1));
        moved->setPosition(static_cast<double>(k - 1) * SLOTSTEP, 0);
    }
    run().slots.erase(run().slots.begin() + found);
    if (reselect) autoSelect(run().slots.back().icon);
    return true;
}

std::optional<std::string> ControlPanel::selected() {
    if (!run().selected) return std::nullopt;
    return run().selected->source;
}

void ControlPanel::setSelected(const std::shared_ptr<ItemIcon>& icon) {
    game::Game::selectedItemFrom(&ControlPanel::selected);
    // The earlier name is taken before the selection changes, and the new icon is stored before
    // the inventory is called, so code run by the combination sees the new selection. Choosing the
    // same item again, or null, combines nothing.
    auto previous = selected();
    run().selected = icon;
    if (previous && icon && icon->source != *previous)
        game::Inventory::combineItems({*previous, icon->source});
}

void ControlPanel::autoSelect(const std::shared_ptr<ItemIcon>& icon) {
    auto previous = run().selected;
    run().selected = icon;
    // The earlier icon is played out only while its item still has a slot. The test goes by name,
    // so after a removal another slot of the same item is enough to pass it.
    if (previous && previous != icon && findSlot(previous->source) >= 0) {
        previous->setSelected(false);
        if (previous->highlighted()) previous->gotoAndPlay("out");
    }
    if (!icon) return;
    icon->setSelected(true);
    if (!icon->highlighted()) icon->gotoAndPlay("in");
}

std::vector<std::string> ControlPanel::slots() {
    std::vector<std::string> out;
    for (auto& s : run().slots) out.push_back(s.name);
    return out;
}

std::optional<ControlPanel::SlotRecord> ControlPanel::slotRecord(const std::string& name) {
    int i = findSlot(name);
    if (i < 0) return std::nullopt;
    auto& s = run().slots[static_cast<std::size_t>(i)];
    // The count is a snapshot and does not follow later changes to the slot, while the icon is
    // shared with it.
    return SlotRecord{static_cast<unsigned>(i), s.count, s.icon};
}

std::vector<unsigned> ControlPanel::slotIndices(const std::string& name) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < run().slots.size(); ++i)
        if (run().slots[i].name == name) out.push_back(static_cast<unsigned>(i));
    return out;
}

void ControlPanel::iconsMaskOnEnterFrame(rt::Event&) {
    auto mask = iconsMask();
    auto cont = iconsCont();
    auto stage = this->stage();
    if (!mask || !cont || !stage) return;
    auto pointer = mask->globalToLocal({stage->mouseX(), stage->mouseY()});
    const double W = mask->width(), Mx = mask->x();
    const double C = cont->width();
    const double Cx = cont->x();
    bool over = pointer.x >= 0 && pointer.x <= W && pointer.y >= 0 && pointer.y <= SLOTSIZE;
    // Cleared before the next test, so a pointer inside the window takes over from the scroll to
    // the right end at once.
    if (over) run().rewind = false;
    if (!over && !run().rewind) return;
    // A strip no wider than the window is parked at the left indent. Testing W first keeps the
    // division from meeting zero.
    if (W <= 0 || C / W <= 1) {
        cont->setX(Mx + LRINDENT);
        return;
    }
    // The scroll range begins half a slot in from each edge: 1 + 34 = 35. With W = 470, a pointer
    // at 35 gives p = 0, at 235 gives 1 and at 435 gives 2; beyond those ends p is clamped.
    constexpr double e = LRINDENT + SLOTSIZE / 2;
    double p = std::clamp((pointer.x - e) / ((W - 2 * e) / 2), 0.0, 2.0);
    if (run().rewind) p = 2;
    // How far the target moves over one half of the pointer's range. With W = 470 and C = 870 it
    // is 199: the left half runs from Mx + 1 towards Mx - 198, the right half from Mx - 202 to Mx
    // - 401.
    const double s = (C - W) / 2 - LRINDENT;
    double step = 0;
    if (p < 1) {
        double target = Mx + LRINDENT - p * s;
        // Moves only while the strip's left end lies beyond its indent. Each frame covers a fifth
        // of the way left, so a distance of 100 gives steps of 20, then 16, and the strip slows as
        // it arrives.
        if (Cx < Mx + LRINDENT) step = (target - Cx) / ICONSSPD;
    } else if (p > 1) {
        double target = Mx + W - LRINDENT - C + (2 - p) * s;
        if (Cx + C > Mx + W - LRINDENT) step = (target - Cx) / ICONSSPD;
    } else {
        return;
    }
    // Steps shrink without quite reaching zero, so less than 0.05 left to go counts as arrival. A
    // step left at 0 by the tests above ends the rewind too.
    if (std::abs(step) < REST) {
        run().rewind = false;
        return;
    }
    cont->setX(Cx + step);
}

}  // namespace gui
