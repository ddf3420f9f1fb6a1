#include "game/DrawAheadViews.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "Runtime.h"
#include "game/Game.h"
#include "game/View.h"

namespace game {

void drawAheadFrom(const View& current) {
    const auto& shown = current.getStore();
    auto rt = shown ? shown->runtime() : nullptr;
    if (!rt || !rt->drawAhead().active()) return;
    std::vector<std::shared_ptr<rt::DisplayObject>> next;
    auto add = [&](const std::shared_ptr<rt::DisplayObject>& clip) {
        if (clip && clip != shown && std::find(next.begin(), next.end(), clip) == next.end())
            next.push_back(clip);
    };
    std::vector<Game::ViewPtr> reached;  // in the order they are wanted
    auto reach = [&](std::string_view name) {
        auto view = Game::isView(name) ? Game::getView(name) : nullptr;
        if (view && view->getStore() != shown &&
            std::find(reached.begin(), reached.end(), view) == reached.end())
            reached.push_back(std::move(view));
    };
    auto arrows = [&](const View& from) {
        for (std::string_view direction : std::array<std::string_view, 3>{"back", "left", "right"})
            if (auto name = from.getTransit(direction)) reach(*name);
    };
    arrows(current);
    for (const auto& name : Game::viewsHotspotsLeadTo()) reach(name);
    // Then the views further away, nearest first, and the rest: the store has room for every
    // view, and a player who clicks on at once has no idle moment in between.
    for (std::size_t i = 0; i < reached.size(); ++i) arrows(*reached[i]);
    for (const auto& name : Game::viewNames()) reach(name);
    for (const auto& view : reached) add(view->getStore());
    rt->drawAhead().want({next.begin(), next.end()});
}

}  // namespace game
