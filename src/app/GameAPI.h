/*
 * Gives scene scripts one static entry point for views, hotspots and screen changes, so that they
 * need neither the engine nor the application root directly. The class holds no state; views are
 * addressed by name and hotspots are bound with an action and a condition. The default arguments
 * below are part of the behaviour, since they are filled in here and passed on as explicit values.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/Game.h"

namespace mayday {

// What the scene scripts call: each operation forwards unchanged to game::Game.
class GameAPI {
  public:
    static bool resetGame();
    // Leaving out `transits` passes nullopt; updateTransits has no such default, so there the
    // caller must say nullopt outright.
    static bool registerView(std::string_view name,
                             const std::optional<game::Transits>& transits = std::nullopt);
    static bool unregisterView(std::string_view name);
    static bool resetViewsRegistry();
    static bool isView(std::string_view name);
    static std::shared_ptr<game::View> getView(std::string_view name);
    static std::shared_ptr<rt::Clip> getViewStore(std::string_view name);
    static std::shared_ptr<rt::DisplayObject> getViewStoreChild(std::string_view name,
                                                                std::string_view childName);
    static void playView(std::string_view name);
    static void playBackView();
    static void playLeftView();
    static void playRightView();
    static void disableViewButtons();
    static void enableViewButtons();
    static void updateTransits(std::string_view name,
                               const std::optional<game::Transits>& transits);
    // Hotspot bindings.
    static void addViewButton(const game::Game::Hotspot& button, const std::string& view,
                              game::Game::Action funct = nullptr,
                              game::Game::Condition condition = nullptr,
                              const std::string& mode = "ever");
    // The action has no default here, unlike in the other bindings. simpleButton(b, f) passes mode
    // "once" and gfx false, while addViewButton defaults to "ever".
    static void simpleButton(const game::Game::Hotspot& button, game::Game::Action funct,
                             game::Game::Condition condition = nullptr,
                             const std::string& mode = "once", bool gfx = false);
    static void getItemButton(const game::Game::Hotspot& button, const std::string& item,
                              game::Game::Action funct = nullptr,
                              game::Game::Condition condition = nullptr,
                              const std::string& mode = "once", bool gfx = true);
    // `remove` comes before the action, where getItemButton has the action itself. With only a
    // button and an item, this passes remove true and gfx false; getItemButton passes gfx true.
    static void useItemButton(const game::Game::Hotspot& button, const std::string& item,
                              bool remove = true, game::Game::Action funct = nullptr,
                              game::Game::Condition condition = nullptr,
                              const std::string& mode = "once", bool gfx = false);
    // Screen changes, forwarded to the application root.
    static void gotoMainMenu();
    static void gotoIntro();
    static void gotoMainGame();
    static void gotoGameOver();
    static void gotoMoreGames();
};

}  // namespace mayday
