/*
 * Keeps the registry of named views and moves the player between them. registerView ties a name to
 * a clip inside the game clip's `views`; playView and the back, left and right variants then hide
 * the old view's clip, show the new one, make it current, set the arrows to its transits and queue
 * art to draw ahead. This state sits in run(), so the static methods share it. A game clip must
 * exist before views are registered, and a view must be current before a direction can be played.
 * Refusals are logged, not thrown.
 */
#include "game/Game.h"

#include <array>

#include "base/Log.h"
#include "game/Cursor.h"
#include "game/DrawAheadViews.h"
#include "game/Hint.h"
#include "media/MusicPlayer.h"

namespace game {

namespace {

// Paired by index with kArrowDirections: entry 1 is "leftVBtn" here and "left" there. Reordering
// one array alone would show arrows for the wrong transits.
constexpr std::array<std::string_view, 3> kArrows{"backVBtn", "leftVBtn", "rightVBtn"};
constexpr std::array<std::string_view, 3> kArrowDirections{"back", "left", "right"};

std::string notRegistered(std::string_view name) {
    return "View '" + std::string(name) + "' isn't registered.";
}

void showObject(const std::shared_ptr<rt::DisplayObject>& object, bool visible) {
    // Null is accepted, so a `gui` that lacks one of the arrows needs no check at the call.
    if (object) object->setVisible(visible);
}

}  // namespace

void Game::owned() {
    run().instance = sharedAs<Game>();
}

media::MusicPlayer& Game::musicPlayer() {
    // Taken by reference so that the player made below is stored in the run state and found by the
    // next call.
    auto& player = run().musicPlayer;
    if (!player) player = media::MusicPlayer::create();
    return *player;
}

std::vector<std::string> Game::viewNames() {
    std::vector<std::string> out;
    // The map is sorted by name, so "attic" comes before "cellar" even when it was registered
    // later.
    for (const auto& [name, view] : run().viewsRegistry) out.push_back(name);
    return out;
}

bool Game::registerView(std::string_view name, const std::optional<Transits>& transits) {
    if (isView(name)) {
        engineLog("[X]", "Game", "registerView",
                  "View '" + std::string(name) + "' already registered.");
        return false;
    }
    auto game = instance();
    if (!game) {
        engineLog("[X]", "Game", "registerView", "Instance of Game wasn't created.");
        return false;
    }
    auto views = game->views();
    // An empty name is never looked up; it falls into the same refusal as a name without a clip.
    auto clip = views && !name.empty() ? views->child<rt::Clip>(name) : nullptr;
    if (!clip) {
        engineLog("[X]", "Game", "registerView",
                  "View '" + std::string(name) + "' can't be registered with nonexistent clip.");
        return false;
    }
    // Constructed before it is stored: its transits consult the views, not the registry.
    auto view = std::make_shared<View>(std::string(name), clip, transits);
    run().viewsRegistry.emplace(std::string(name), std::move(view));
    return true;
}

bool Game::unregisterView(std::string_view name) {
    auto it = run().viewsRegistry.find(name);
    if (it == run().viewsRegistry.end() || !it->second) {
        engineLog("[X]", "Game", "unregisterView", notRegistered(name));
        return false;
    }
    // Only the registry's hold on the view is dropped. If it is the current view,
    // run().currentView keeps it alive and on show.
    run().viewsRegistry.erase(it);
    return true;
}

bool Game::resetViewsRegistry() {
    run().viewsRegistry.clear();
    return true;
}

// Clears the views, cursor, hint and hotspot bindings, but leaves the game instance, the music
// player and the selected-item query in place. Views must be registered again before playView can
// find them.
bool Game::resetGame() {
    resetViewsRegistry();
    run().currentView.reset();
    run().cursor.reset();
    run().hint.reset();
    run().bindings.clear();
    return true;
}

bool Game::isView(std::string_view name) {
    auto it = run().viewsRegistry.find(name);
    // An entry holding a null view counts as not registered, as in getView and unregisterView.
    return it != run().viewsRegistry.end() && it->second;
}

Game::ViewPtr Game::getView(std::string_view name) {
    auto it = run().viewsRegistry.find(name);
    if (it == run().viewsRegistry.end() || !it->second) {
        engineLog("[X]", "Game", "getView", notRegistered(name));
        return nullptr;
    }
    return it->second;
}

std::shared_ptr<rt::Clip> Game::getViewStore(std::string_view name) {
    if (!isView(name)) {
        engineLog("[X]", "Game", "getViewStore", notRegistered(name));
        return nullptr;
    }
    return run().viewsRegistry.find(name)->second->getStore();
}

std::shared_ptr<rt::DisplayObject> Game::getViewStoreChild(std::string_view name,
                                                           std::string_view childName) {
    if (!isView(name)) {
        engineLog("[X]", "Game", "getViewStoreChild", notRegistered(name));
        return nullptr;
    }
    auto store = run().viewsRegistry.find(name)->second->getStore();
    return store ? store->getChildByName(childName) : nullptr;
}

void Game::playView(std::string_view name) {
    if (!isView(name)) {
        engineLog("[X]", "Game", "playView", notRegistered(name));
        return;
    }
    auto game = instance();
    if (!game) {
        engineLog("[X]", "Game", "playView", "Instance of Game wasn't created.");
        return;
    }
    auto target = run().viewsRegistry.find(name)->second;
    disableViewButtons();
    // With no current view there is no single clip to hide, so every child of `views` is hidden,
    // registered or not. Later calls hide just the view being left.
    if (!run().currentView) {
        if (auto views = game->views()) {
            auto all = views->children();
            for (auto& clip : all) clip->setVisible(false);
        }
    } else {
        showObject(run().currentView->getStore(), false);
    }
    // Showing comes after hiding so that replaying the current view works: its clip is hidden,
    // then shown again. The other order would leave it invisible.
    showObject(target->getStore(), true);
    run().currentView = std::move(target);
    enableViewButtons();
    // `target` was moved from above, so the view is read back from currentView.
    drawAheadFrom(*run().currentView);
}

// `direction` is the transit key; `operation` only names the public method in log lines.
void Game::playDirectionView(std::string_view direction, std::string_view operation) {
    if (!run().currentView) {
        engineLog("[X]", "Game", operation, "CurrentView is undefined.");
        return;
    }
    auto name = run().currentView->getTransit(direction);
    if (!name) {
        engineLog("[X]", "Game", operation,
                  "CurrentView has no " + std::string(direction) + " view.");
        return;
    }
    // A transit to a clip that was never registered leads nowhere: stay where we are rather
    // than hide the view on show and the arrows with it.
    auto next = getView(*name);
    // getView has already logged the unknown name.
    if (!next) return;
    disableViewButtons();
    showObject(run().currentView->getStore(), false);
    showObject(next->getStore(), true);
    run().currentView = std::move(next);
    enableViewButtons();
    drawAheadFrom(*run().currentView);
}

void Game::playBackView() {
    playDirectionView("back", "playBackView");
}
void Game::playLeftView() {
    playDirectionView("left", "playLeftView");
}
void Game::playRightView() {
    playDirectionView("right", "playRightView");
}

void Game::disableViewButtons() {
    auto game = instance();
    if (!game) {
        engineLog("[X]", "Game", "disableViewButtons", "Instance of Game wasn't created.");
        return;
    }
    auto gui = game->gui();
    if (!gui) return;
    // Hides all three arrows whatever the current view allows; enableViewButtons brings back those
    // that apply.
    for (auto arrow : kArrows) showObject(gui->getChildByName(arrow), false);
}

void Game::enableViewButtons() {
    auto game = instance();
    if (!game) {
        engineLog("[X]", "Game", "enableViewButtons", "Instance of Game wasn't created.");
        return;
    }
    if (!run().currentView) {
        engineLog("[X]", "Game", "enableViewButtons", "CurrentView is undefined.");
        return;
    }
    auto gui = game->gui();
    if (!gui) return;
    // Sets each arrow both ways: a view whose only transit is "left" shows leftVBtn and hides the
    // other two.
    for (std::size_t i = 0; i < kArrows.size(); ++i)
        showObject(gui->getChildByName(kArrows[i]),
                   run().currentView->isTransit(kArrowDirections[i]));
}

void Game::updateTransits(std::string_view name, const std::optional<Transits>& transits) {
    if (!isView(name)) {
        engineLog("[X]", "Game", "updateTransits", notRegistered(name));
        return;
    }
    engineLog("[i]", "Game", "", "Transits for view '" + std::string(name) + "' updated:");
    disableViewButtons();
    run().viewsRegistry.find(name)->second->setTransits(transits);
    // The arrows are set from the current view, which need not be the one just updated. With no
    // current view this only logs, and the arrows stay hidden until a view is played.
    enableViewButtons();
}

}  // namespace game
