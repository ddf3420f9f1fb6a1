/*
 * Hands each call of the scene scripts on to a static operation of game::Game or GameApplication
 * and gives back its answer as it comes. Views, moves between them and hotspot bindings go to the
 * scene engine, the goto calls to the application root. Nothing is checked or kept here, so the
 * rules for unknown names, repeats and failures are those of the called operation.
 */
#include "app/GameAPI.h"

#include "app/GameApplication.h"

namespace mayday {

using game::Game;

// GameApplication::resetForScreenChange also calls this, after the inventory reset, so changes to
// the menu, the intro and the main game bring the engine reset with them.
bool GameAPI::resetGame() {
    return Game::resetGame();
}

bool GameAPI::registerView(std::string_view name, const std::optional<game::Transits>& transits) {
    return Game::registerView(name, transits);
}

bool GameAPI::unregisterView(std::string_view name) {
    return Game::unregisterView(name);
}
bool GameAPI::resetViewsRegistry() {
    return Game::resetViewsRegistry();
}
bool GameAPI::isView(std::string_view name) {
    return Game::isView(name);
}

std::shared_ptr<game::View> GameAPI::getView(std::string_view name) {
    return Game::getView(name);
}

std::shared_ptr<rt::Clip> GameAPI::getViewStore(std::string_view name) {
    return Game::getViewStore(name);
}

std::shared_ptr<rt::DisplayObject> GameAPI::getViewStoreChild(std::string_view name,
                                                              std::string_view childName) {
    return Game::getViewStoreChild(name, childName);
}

void GameAPI::playView(std::string_view name) {
    Game::playView(name);
}
void GameAPI::playBackView() {
    Game::playBackView();
}
void GameAPI::playLeftView() {
    Game::playLeftView();
}
void GameAPI::playRightView() {
    Game::playRightView();
}
void GameAPI::disableViewButtons() {
    Game::disableViewButtons();
}
void GameAPI::enableViewButtons() {
    Game::enableViewButtons();
}

void GameAPI::updateTransits(std::string_view name, const std::optional<game::Transits>& transits) {
    Game::updateTransits(name, transits);
}

// Both callables come by value and are moved on, so neither parameter may be used after the
// forwarding call; the same holds for the three bindings below.
void GameAPI::addViewButton(const Game::Hotspot& button, const std::string& view,
                            Game::Action funct, Game::Condition condition,
                            const std::string& mode) {
    Game::addViewButton(button, view, std::move(funct), std::move(condition), mode);
}
void GameAPI::simpleButton(const Game::Hotspot& button, Game::Action funct,
                           Game::Condition condition, const std::string& mode, bool gfx) {
    Game::simpleButton(button, std::move(funct), std::move(condition), mode, gfx);
}
void GameAPI::getItemButton(const Game::Hotspot& button, const std::string& item,
                            Game::Action funct, Game::Condition condition, const std::string& mode,
                            bool gfx) {
    Game::getItemButton(button, item, std::move(funct), std::move(condition), mode, gfx);
}
void GameAPI::useItemButton(const Game::Hotspot& button, const std::string& item, bool remove,
                            Game::Action funct, Game::Condition condition, const std::string& mode,
                            bool gfx) {
    Game::useItemButton(button, item, remove, std::move(funct), std::move(condition), mode, gfx);
}

void GameAPI::gotoMainMenu() {
    GameApplication::gotoMainMenu();
}
void GameAPI::gotoIntro() {
    GameApplication::gotoIntro();
}
// Hides the ad banner and resets inventory and engine before the jump, so a script must not count
// on its items or views after this call.
void GameAPI::gotoMainGame() {
    GameApplication::gotoMainGame();
}
// Jumps without any reset: items and engine state stay until a later change of screen clears them.
void GameAPI::gotoGameOver() {
    GameApplication::gotoGameOver();
}
void GameAPI::gotoMoreGames() {
    GameApplication::gotoMoreGames();
}

}  // namespace mayday
