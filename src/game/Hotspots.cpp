// The hotspot bindings of Game: a click on a view's clip leads to a view, runs an action,
// gives an item or takes the selected one.
#include <algorithm>
#include <functional>
#include <memory>

#include "Runtime.h"
#include "base/Log.h"
#include "game/Cursor.h"
#include "game/DrawAheadViews.h"
#include "game/Game.h"
#include "game/HitArea.h"
#include "game/Inventory.h"
#include "game/SparkleEffect.h"

namespace game {

// What one binding does on a click that passes its gate, after the common steps.
struct Game::Binding {
    Condition condition;
    Condition gate;  // the operation's own test (a use hotspot's selected item)
    bool once = false;
    bool gfx = false;
    // Listener ids, to end a "once" binding.
    rt::ListenerId click = 0, over = 0, out = 0;

    bool reacts() const { return (!condition || condition()) && (!gate || gate()); }
};

namespace {

std::shared_ptr<SparkleEffect> makeSparkle(rt::Runtime* runtime) {
    if (runtime && runtime->library().hasSymbol("SparkleEffect"))
        if (auto s = runtime->library().create<SparkleEffect>("SparkleEffect")) return s;
    // Without its art the sparkle still lives out its frames.
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = SparkleEffect::LAST_FRAME;
    auto s = std::make_shared<SparkleEffect>();
    s->setTimeline(timeline);
    rt::runFirstFrameScripts(*s);
    return s;
}

// Centred on the hotspot's "mcHit" (or the hotspot), on top of the hotspot's parent. The
// position of "mcHit" is taken as it is, in the hotspot's space.
void sparkle(const rt::Container& button) {
    auto parent = button.parent();
    if (!parent) return;
    const rt::DisplayObject* target = &button;
    auto hit = button.getChildByName("mcHit");
    if (hit) target = hit.get();
    auto s = makeSparkle(button.runtime().get());
    s->setPosition(target->x() + (target->width() - SparkleEffect::SIZE) / 2,
                   target->y() + (target->height() - SparkleEffect::SIZE) / 2);
    parent->addChild(s);
}

bool shows(const rt::DisplayObject& object) {
    if (!object.onStage()) return false;
    for (const rt::DisplayObject* o = &object; o; o = o->parent().get())
        if (!o->visible()) return false;
    return true;
}

}  // namespace

// The common steps of binding; `act` runs the operation's own steps after the gate, the
// "once" step and the sparkle. Returns the binding for the caller's pointer handlers.
std::shared_ptr<Game::Binding> Game::bindHotspot(const Hotspot& button, const char* operation,
                                                 Condition condition, const std::string& mode,
                                                 bool gfx, Condition gate, Action act) {
    if (button->hasEventListener(rt::Event::CLICK))
        engineLog("[!]", "Game", operation,
                  "Listener for this button '" + button->name() + "' already exists.");
    button->setTabEnabled(false);
    // The art's "mcHit" takes the clicks where there is one: the item as it is seen, its holes
    // and gaps too, rather than only its inked pixels.
    useHitChild(*button, "mcHit");
    auto binding = std::make_shared<Binding>();
    binding->condition = std::move(condition);
    binding->gate = std::move(gate);
    binding->once = mode == "once";
    binding->gfx = gfx;
    std::weak_ptr<rt::Container> weak = button;
    // The listener owns the binding; the binding refers to the hotspot only weakly.
    binding->click = button->addEventListener(
        rt::Event::CLICK,
        [weak, binding, act = std::move(act)](rt::Event&) {
            auto hotspot = weak.lock();
            if (!hotspot) return;
            if (!binding->reacts()) return;
            if (binding->once) {
                hotspot->setVisible(false);
                hotspot->removeEventListener(binding->click);
                if (binding->over) hotspot->removeEventListener(binding->over);
                if (binding->out) hotspot->removeEventListener(binding->out);
            }
            if (binding->gfx) sparkle(*hotspot);
            act();
            // A click can open a way (a hotspot that now reacts) as well as take one.
            if (const auto& view = run().currentView) drawAheadFrom(*view);
        },
        button);
    std::erase_if(run().bindings, [](const BoundHotspot& b) { return b.binding.expired(); });
    run().bindings.push_back({button, binding, {}});
    return binding;
}

bool Game::reactsToClick(const rt::DisplayObject& hotspot) {
    for (const auto& b : run().bindings) {
        auto bound = b.hotspot.lock();
        auto binding = b.binding.lock();
        if (bound.get() == &hotspot && binding && binding->reacts()) return true;
    }
    return false;
}

bool Game::isBoundHotspot(const rt::DisplayObject& hotspot) {
    return std::any_of(run().bindings.begin(), run().bindings.end(),
                       [&](const BoundHotspot& b) { return b.hotspot.lock().get() == &hotspot; });
}

std::vector<Game::Hotspot> Game::reactiveHotspots() {
    std::vector<Hotspot> out;
    if (!run().currentView || !run().currentView->getStore()) return out;
    const auto& store = run().currentView->getStore();
    // Depth first through the view, so that the order is the order of drawing.
    std::function<void(const std::shared_ptr<rt::DisplayObject>&)> visit =
        [&](const std::shared_ptr<rt::DisplayObject>& object) {
            auto container = std::dynamic_pointer_cast<rt::Container>(object);
            if (!container || !container->visible()) return;
            if (container != store && reactsToClick(*container) && shows(*container))
                out.push_back(container);
            for (const auto& child : container->children()) visit(child);
        };
    visit(store);
    return out;
}

std::vector<std::string> Game::viewsHotspotsLeadTo() {
    std::vector<std::string> out;
    for (const auto& hotspot : reactiveHotspots())
        for (const auto& b : run().bindings)
            if (!b.view.empty() && b.hotspot.lock() == hotspot &&
                std::find(out.begin(), out.end(), b.view) == out.end())
                out.push_back(b.view);
    return out;
}

void Game::addViewButton(const Hotspot& button, const std::string& view, Action funct,
                         Condition condition, const std::string& mode) {
    constexpr const char* op = "addViewButton";
    if (!isView(view)) {
        engineLog("[X]", "Game", op, "View '" + view + "' must be registered.");
        return;
    }
    if (!button) return;
    auto binding = bindHotspot(button, op, std::move(condition), mode, false, nullptr,
                               [view, funct = std::move(funct)] {
                                   if (funct) funct();
                                   playView(view);
                               });
    run().bindings.back().view = view;  // bindHotspot added it last
    // The current view's buttons are bound after it is shown.
    if (const auto& current = run().currentView) drawAheadFrom(*current);
    binding->out = button->addEventListener(
        rt::Event::MOUSE_OUT,
        [](rt::Event&) {
            if (auto c = cursor()) c->showForth();
        },
        button);
    binding->over = button->addEventListener(
        rt::Event::MOUSE_OVER,
        [](rt::Event&) {
            if (auto c = cursor()) c->showZoom();
        },
        button);
}

void Game::simpleButton(const Hotspot& button, Action funct, Condition condition,
                        const std::string& mode, bool gfx) {
    if (!button) return;
    bindHotspot(button, "simpleButton", std::move(condition), mode, gfx, nullptr,
                [funct = std::move(funct)] {
                    if (funct) funct();
                });
}

void Game::getItemButton(const Hotspot& button, const std::string& item, Action funct,
                         Condition condition, const std::string& mode, bool gfx) {
    constexpr const char* op = "getItemButton";
    if (!Inventory::isItem(item)) {
        engineLog("[X]", "Game", op, "Item '" + item + "' must be registered.");
        return;
    }
    if (!button) return;
    bindHotspot(button, op, std::move(condition), mode, gfx, nullptr,
                [item, funct = std::move(funct)] {
                    Inventory::addItem(item);
                    if (funct) funct();
                });
}

void Game::useItemButton(const Hotspot& button, const std::string& item, bool remove, Action funct,
                         Condition condition, const std::string& mode, bool gfx) {
    constexpr const char* op = "useItemButton";
    if (!Inventory::isItem(item)) {
        engineLog("[X]", "Game", op, "Item '" + item + "' must be registered.");
        return;
    }
    if (!button) return;
    bindHotspot(
        button, op, std::move(condition), mode, gfx,
        [item] {
            auto selected = run().selectedItem;
            return selected && selected() == item;
        },
        [item, remove, funct = std::move(funct)] {
            if (remove) Inventory::removeItem(item);
            if (funct) funct();
        });
}

}  // namespace game
