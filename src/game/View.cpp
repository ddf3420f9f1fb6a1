/*
 * Keeps the links between views as names and resolves them when asked. The constructor sends its
 * transits through the same check as later changes, then makes the clip a button. A lookup goes
 * from direction word to index, from index to stored name, and from name to a view through Game,
 * so no pointer to another view is held here.
 */
#include "game/View.h"

#include "base/Log.h"
#include "display/Clip.h"
#include "game/Game.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 3> kTitles{"Back", "Left", "Right"};

// The store's place in the display tree, which is what a reader of the log can look up.
std::string describe(const rt::Clip& clip) {
    std::string path = clip.path();
    return path.empty() ? clip.name() : path;
}

bool viewClipExists(std::string_view name) {
    if (name.empty()) return false;
    auto game = Game::instance();
    auto views = game ? game->views() : nullptr;
    return views && views->getChildByName(name) != nullptr;
}

}  // namespace

View::View(std::string name, std::shared_ptr<rt::Clip> store,
           const std::optional<Transits>& transits)
    : name_(std::move(name)), store_(std::move(store)) {
    debugLog("[$] VIEW '" + name_ + "' REGISTERED:");
    debugLog("      store: " + (store_ ? describe(*store_) : std::string("null")));
    debugLog("      transits: ");
    setTransits(transits);
    if (store_) {
        store_->setButtonMode(true);
        store_->setUseHandCursor(true);
    }
}

std::optional<std::size_t> View::directionIndex(std::string_view direction) {
    for (std::size_t i = 0; i < kDirections.size(); ++i)
        if (kDirections[i] == direction) return i;
    return std::nullopt;
}

bool View::storeTransit(std::size_t direction, std::string_view viewName) {
    // The clip is looked up at this moment, so the game and the target's clip must exist before
    // the transit is set. A refused name leaves the direction's earlier transit in place.
    if (!viewClipExists(viewName)) {
        engineLog("[X]", "View", "",
                  std::string(kTitles[direction]) + " transit view must be name of view's clip.");
        return false;
    }
    transits_[direction] = std::string(viewName);
    return true;
}

void View::setTransits(const std::optional<Transits>& transits) {
    if (!transits) return;
    const std::array<const std::string*, 3> entries{&transits->back, &transits->left,
                                                    &transits->right};
    for (std::size_t i = 0; i < kDirections.size(); ++i) {
        // A refusal does not end the loop. The line logged next shows what the direction holds
        // after the attempt, which may be an earlier name or "undefined".
        if (!entries[i]->empty()) storeTransit(i, *entries[i]);
        debugLog("      - " + std::string(kDirections[i]) + ": " +
                 transits_[i].value_or("undefined"));
    }
}

bool View::setTransit(std::string_view direction, std::string_view viewName) {
    auto i = directionIndex(direction);
    return i && storeTransit(*i, viewName);
}

bool View::isTransit(std::string_view direction) const {
    auto i = directionIndex(direction);
    return i && transits_[*i].has_value();
}

std::optional<std::string> View::getTransit(std::string_view direction) const {
    auto i = directionIndex(direction);
    return i ? transits_[*i] : std::nullopt;
}

std::shared_ptr<View> View::getTransitView(std::string_view direction) const {
    auto target = getTransit(direction);
    // The name was checked against the clips, not the registered views, so the answer rests on
    // what Game finds now.
    return target ? Game::getView(*target) : nullptr;
}

std::shared_ptr<rt::Clip> View::getTransitStore(std::string_view direction) const {
    auto view = getTransitView(direction);
    return view ? view->getStore() : nullptr;
}

}  // namespace game
