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
    for (std::string_view direction : std::array<std::string_view, 3>{"back", "left", "right"})
        if (auto name = current.getTransit(direction); name && Game::isView(*name))
            add(Game::getViewStore(*name));
    for (const auto& name : Game::viewsHotspotsLeadTo()) add(Game::getViewStore(name));
    rt->drawAhead().want({next.begin(), next.end()});
}

}  // namespace game
