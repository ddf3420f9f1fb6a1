/*
 * Registers named operations on the runtime's script hooks, each a small adapter: it reads its
 * arguments by position through ScriptArgs, fills in defaults, calls the game's facade and wraps
 * the answer. Operations without an answer return nullopt. Those that bind a hotspot first look up
 * its clip by path on the stage, so the clip must be there when the script makes the call.
 */
#include "ScriptAPI.h"

#include <string>
#include <vector>

#include "Runtime.h"
#include "app/GameAPI.h"
#include "app/InventoryAPI.h"
#include "display/DisplayPath.h"
#include "game/Game.h"
#include "game/Hint.h"
#include "gui/ControlPanel.h"
#include "script/ScriptArgs.h"

namespace mayday {

namespace {

using Args = std::vector<rt::ScriptValue>;
using Result = std::optional<rt::ScriptValue>;

// fn:LABEL: an action that writes "callback LABEL" to the trace.
game::Game::Action action(const rt::ScriptArgs& r, std::size_t i) {
    // An argument that gives no function becomes a null action. Otherwise the callable is copied
    // into the closure, since the action may run long after the script's arguments are gone.
    auto* f = r.functionOrNone(i);
    if (!f) return nullptr;
    return [call = f->call] {
        if (call) call({});
    };
}

// A fixed answer (true or false), or none for no condition.
game::Game::Condition condition(const rt::ScriptArgs& r, std::size_t i) {
    // An absent argument gives a null condition, not one that answers true. A given flag is read
    // once, here, and each later check repeats it.
    if (r.absent(i)) return nullptr;
    bool answer = r.flagOr(i, true);
    return [answer] { return answer; };
}

rt::ScriptValue flag(bool v) {
    return rt::ScriptValue{v};
}

}  // namespace

void registerScriptAPI(const std::shared_ptr<rt::Runtime>& runtime) {
    auto& hooks = runtime->scriptHooks();
    // The hooks are reached through the runtime, so a strong pointer kept in their closures could
    // keep the runtime alive for good.
    std::weak_ptr<rt::Runtime> weak = runtime;
    // The hotspot at a script path.
    auto hotspot = [weak](const std::string& path) {
        auto rt = weak.lock();
        if (!rt) throw rt::ScriptRefusal("no stage");
        std::string error;
        auto object = rt::displaypath::find(rt->stage(), path, error);
        auto clip = std::dynamic_pointer_cast<rt::Container>(object);
        // Null both when nothing is found and when the object found is no container. The lookup's
        // own message is added if it left one.
        if (!clip)
            throw rt::ScriptRefusal("no clip \"" + path + "\"" +
                                    (error.empty() ? "" : ": " + error));
        return clip;
    };

    hooks.setApiOperation("InventoryAPI.registerItem", [](const Args& a) -> Result {
        rt::ScriptArgs r(a, 3);
        return flag(InventoryAPI::registerItem(r.text(0), r.optionalText(1), r.optionalText(2)));
    });
    hooks.setApiOperation("InventoryAPI.registerCombination", [](const Args& a) -> Result {
        rt::ScriptArgs r(a, 16);
        game::ValueList materials;
        // Argument 0 is passed on its own and the rest are the materials: "a", "b", "c" gives "a"
        // with the list b, c. A lone argument gives an empty list.
        for (std::size_t i = 1; i < r.size(); ++i) materials.emplace_back(r.text(i));
        return flag(InventoryAPI::registerCombination(r.text(0), materials));
    });
    hooks.setApiOperation("InventoryAPI.addItem", [](const Args& a) -> Result {
        return flag(InventoryAPI::addItem(rt::ScriptArgs(a, 1).text(0)));
    });
    hooks.setApiOperation("InventoryAPI.removeItem", [](const Args& a) -> Result {
        return flag(InventoryAPI::removeItem(rt::ScriptArgs(a, 1).text(0)));
    });
    hooks.setApiOperation("InventoryAPI.hasItem", [](const Args& a) -> Result {
        return flag(InventoryAPI::hasItem(rt::ScriptArgs(a, 1).text(0)));
    });
    hooks.setApiOperation("Inventory.inventoryGUI", [](const Args& a) -> Result {
        if (rt::ScriptArgs(a, 1).text(0) != "ControlPanel")
            throw rt::ScriptRefusal("the inventory GUI can only be \"ControlPanel\"");
        game::Inventory::inventoryGUI(gui::ControlPanel::inventoryGUI());
        return std::nullopt;
    });
    hooks.setApiOperation("ControlPanel.selected", [](const Args& a) -> Result {
        rt::ScriptArgs(a, 0);
        auto name = gui::ControlPanel::selected();
        // With nothing selected the answer is an explicit None value, unlike the nullopt of
        // operations that have no answer at all.
        return name ? rt::ScriptValue{*name} : rt::ScriptValue{rt::ScriptValue::None{}};
    });

    hooks.setApiOperation("Hint.text", [](const Args& a) -> Result {
        rt::ScriptArgs(a, 0);
        auto hint = game::Game::hint();
        // A missing hint and a hint with no text both answer an empty text.
        return rt::ScriptValue{hint ? hint->text() : std::string()};
    });

    hooks.setApiOperation("GameAPI.registerView", [](const Args& a) -> Result {
        rt::ScriptArgs r(a, 4);
        // Transits left out become empty texts, so a view can be registered by its name alone.
        game::Transits transits{r.textOr(1, ""), r.textOr(2, ""), r.textOr(3, "")};
        return flag(GameAPI::registerView(r.text(0), transits));
    });
    hooks.setApiOperation("GameAPI.playView", [](const Args& a) -> Result {
        GameAPI::playView(rt::ScriptArgs(a, 1).text(0));
        return std::nullopt;
    });
    hooks.setApiOperation("GameAPI.addViewButton", [hotspot](const Args& a) -> Result {
        rt::ScriptArgs r(a, 5);
        // The default here is "ever", where the other three bindings default to "once". Arguments
        // are evaluated before the call, so a refused path binds nothing.
        GameAPI::addViewButton(hotspot(r.text(0)), r.text(1), action(r, 2), condition(r, 3),
                               r.textOr(4, "ever"));
        return std::nullopt;
    });
    hooks.setApiOperation("GameAPI.simpleButton", [hotspot](const Args& a) -> Result {
        rt::ScriptArgs r(a, 5);
        GameAPI::simpleButton(hotspot(r.text(0)), action(r, 1), condition(r, 2),
                              r.textOr(3, "once"), r.flagOr(4, false));
        return std::nullopt;
    });
    hooks.setApiOperation("GameAPI.getItemButton", [hotspot](const Args& a) -> Result {
        rt::ScriptArgs r(a, 6);
        // The last flag defaults to true here but to false in simpleButton and useItemButton.
        GameAPI::getItemButton(hotspot(r.text(0)), r.text(1), action(r, 2), condition(r, 3),
                               r.textOr(4, "once"), r.flagOr(5, true));
        return std::nullopt;
    });
    hooks.setApiOperation("GameAPI.useItemButton", [hotspot](const Args& a) -> Result {
        rt::ScriptArgs r(a, 7);
        // A flag stands at position 2, before the action, so the action and the condition sit one
        // place later than in getItemButton. A script that gives only the path and the text gets
        // true, no action, no condition, "once" and false.
        GameAPI::useItemButton(hotspot(r.text(0)), r.text(1), r.flagOr(2, true), action(r, 3),
                               condition(r, 4), r.textOr(5, "once"), r.flagOr(6, false));
        return std::nullopt;
    });
}

}  // namespace mayday
