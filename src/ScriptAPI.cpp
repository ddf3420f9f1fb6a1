#include "ScriptAPI.h"

#include <string>
#include <vector>

#include "GameAPI.h"
#include "InventoryAPI.h"
#include "Runtime.h"
#include "clips/Hint.h"
#include "display/DisplayPath.h"
#include "game/Game.h"
#include "gui/ControlPanel.h"

namespace mayday {

namespace {

using Args = std::vector<rt::ScriptValue>;
using Result = std::optional<rt::ScriptValue>;

// Reads the arguments of one call; a wrong one stops the script naming its position.
class Reader {
  public:
    Reader(const Args& args, std::size_t most) : args_(args) {
        if (args.size() > most)
            throw rt::ScriptRefusal("takes at most " + std::to_string(most) + " arguments");
    }
    std::string text(std::size_t i) const {
        if (i < args_.size())
            if (auto* t = args_[i].text()) return *t;
        throw rt::ScriptRefusal("argument " + std::to_string(i + 1) + " must be a text");
    }
    // Absent or none: none.
    std::optional<std::string> optionalText(std::size_t i) const {
        if (absent(i)) return std::nullopt;
        return text(i);
    }
    std::string textOr(std::size_t i, const std::string& fallback) const {
        return optionalText(i).value_or(fallback);
    }
    bool flagOr(std::size_t i, bool fallback) const {
        if (absent(i)) return fallback;
        if (auto* f = args_[i].flag()) return *f;
        throw rt::ScriptRefusal("argument " + std::to_string(i + 1) + " must be true or false");
    }
    // fn:LABEL: an action that writes "callback LABEL" to the trace.
    game::Game::Action action(std::size_t i) const {
        if (absent(i)) return nullptr;
        if (auto* f = args_[i].function())
            return [call = f->call] {
                if (call) call({});
            };
        throw rt::ScriptRefusal("argument " + std::to_string(i + 1) + " must be fn:LABEL or none");
    }
    // A fixed answer (true or false), or none for no condition.
    game::Game::Condition condition(std::size_t i) const {
        if (absent(i)) return nullptr;
        bool answer = flagOr(i, true);
        return [answer] { return answer; };
    }
    std::size_t size() const { return args_.size(); }

  private:
    bool absent(std::size_t i) const { return i >= args_.size() || args_[i].isNone(); }
    const Args& args_;
};

rt::ScriptValue flag(bool v) {
    return rt::ScriptValue{v};
}

}  // namespace

void registerScriptAPI(const std::shared_ptr<rt::Runtime>& runtime) {
    auto& hooks = runtime->scriptHooks();
    std::weak_ptr<rt::Runtime> weak = runtime;
    // The hotspot at a script path.
    auto hotspot = [weak](const std::string& path) {
        auto rt = weak.lock();
        if (!rt) throw rt::ScriptRefusal("no stage");
        std::string error;
        auto object = rt::displaypath::find(rt->stage(), path, error);
        auto clip = std::dynamic_pointer_cast<rt::Container>(object);
        if (!clip)
            throw rt::ScriptRefusal("no clip \"" + path + "\"" +
                                    (error.empty() ? "" : ": " + error));
        return clip;
    };

    hooks.setApiOperation("InventoryAPI.registerItem", [](const Args& a) -> Result {
        Reader r(a, 3);
        return flag(InventoryAPI::registerItem(r.text(0), r.optionalText(1), r.optionalText(2)));
    });
    hooks.setApiOperation("InventoryAPI.registerCombination", [](const Args& a) -> Result {
        Reader r(a, 16);
        game::ValueList materials;
        for (std::size_t i = 1; i < r.size(); ++i) materials.emplace_back(r.text(i));
        return flag(InventoryAPI::registerCombination(r.text(0), materials));
    });
    hooks.setApiOperation("InventoryAPI.addItem", [](const Args& a) -> Result {
        return flag(InventoryAPI::addItem(Reader(a, 1).text(0)));
    });
    hooks.setApiOperation("InventoryAPI.removeItem", [](const Args& a) -> Result {
        return flag(InventoryAPI::removeItem(Reader(a, 1).text(0)));
    });
    hooks.setApiOperation("InventoryAPI.hasItem", [](const Args& a) -> Result {
        return flag(InventoryAPI::hasItem(Reader(a, 1).text(0)));
    });
    hooks.setApiOperation("Inventory.inventoryGUI", [](const Args& a) -> Result {
        if (Reader(a, 1).text(0) != "ControlPanel")
            throw rt::ScriptRefusal("the inventory GUI can only be \"ControlPanel\"");
        game::Inventory::inventoryGUI(gui::ControlPanel::inventoryGUI());
        return std::nullopt;
    });
    hooks.setApiOperation("ControlPanel.selected", [](const Args& a) -> Result {
        Reader(a, 0);
        auto name = gui::ControlPanel::selected();
        return name ? rt::ScriptValue{*name} : rt::ScriptValue{rt::ScriptValue::None{}};
    });

    hooks.setApiOperation("Hint.text", [](const Args& a) -> Result {
        Reader(a, 0);
        auto hint = game::Game::hint();
        return rt::ScriptValue{hint ? hint->text() : std::string()};
    });

    hooks.setApiOperation("GameAPI.registerView", [](const Args& a) -> Result {
        Reader r(a, 4);
        game::Transits transits{r.textOr(1, ""), r.textOr(2, ""), r.textOr(3, "")};
        return flag(GameAPI::registerView(r.text(0), transits));
    });
    hooks.setApiOperation("GameAPI.playView", [](const Args& a) -> Result {
        GameAPI::playView(Reader(a, 1).text(0));
        return std::nullopt;
    });
    hooks.setApiOperation("GameAPI.addViewButton", [hotspot](const Args& a) -> Result {
        Reader r(a, 5);
        GameAPI::addViewButton(hotspot(r.text(0)), r.text(1), r.action(2), r.condition(3),
                               r.textOr(4, "ever"));
        return std::nullopt;
    });
    hooks.setApiOperation("GameAPI.simpleButton", [hotspot](const Args& a) -> Result {
        Reader r(a, 5);
        GameAPI::simpleButton(hotspot(r.text(0)), r.action(1), r.condition(2), r.textOr(3, "once"),
                              r.flagOr(4, false));
        return std::nullopt;
    });
    hooks.setApiOperation("GameAPI.getItemButton", [hotspot](const Args& a) -> Result {
        Reader r(a, 6);
        GameAPI::getItemButton(hotspot(r.text(0)), r.text(1), r.action(2), r.condition(3),
                               r.textOr(4, "once"), r.flagOr(5, true));
        return std::nullopt;
    });
    hooks.setApiOperation("GameAPI.useItemButton", [hotspot](const Args& a) -> Result {
        Reader r(a, 7);
        GameAPI::useItemButton(hotspot(r.text(0)), r.text(1), r.flagOr(2, true), r.action(3),
                               r.condition(4), r.textOr(5, "once"), r.flagOr(6, false));
        return std::nullopt;
    });
}

}  // namespace mayday
