#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/ArtSource.h"
#include "display/Clip.h"
#include "display/Shape.h"
#include "game/Game.h"

// A game clip built in code the way its art builds it: `views` with one full-stage clip per
// view name, and `gui` with the three arrows.
struct GameTree {
    std::shared_ptr<game::Game> game = std::make_shared<game::Game>();
    std::shared_ptr<rt::Clip> views = std::make_shared<rt::Clip>();
    std::shared_ptr<rt::Clip> gui = std::make_shared<rt::Clip>();

    explicit GameTree(const std::vector<std::string>& viewNames,
                      std::vector<std::shared_ptr<rt::Clip>> arrows = {}) {
        views->setName("views");
        gui->setName("gui");
        game->addChild(views);
        game->addChild(gui);
        for (auto& name : viewNames) views->addChild(box(name, {0, 0, 640, 480}));
        if (arrows.empty())
            for (auto name : {"backVBtn", "leftVBtn", "rightVBtn"}) arrows.push_back(box(name, {}));
        for (auto& arrow : arrows) gui->addChild(arrow);
        game->finishConstruction();
    }

    std::shared_ptr<rt::Clip> view(const std::string& name) const {
        return views->child<rt::Clip>(name);
    }
    std::shared_ptr<rt::DisplayObject> arrow(const std::string& name) const {
        return gui->getChildByName(name);
    }
    std::vector<std::string> visibleViews() const {
        std::vector<std::string> out;
        for (auto& v : views->children())
            if (v->visible()) out.push_back(v->name());
        return out;
    }
    // "back left right", leaving out the hidden arrows.
    std::string visibleArrows() const {
        std::string out;
        for (auto [name, word] : {std::pair{"backVBtn", "back"}, std::pair{"leftVBtn", "left"},
                                  std::pair{"rightVBtn", "right"}}) {
            auto a = arrow(name);
            if (a && a->visible()) out += out.empty() ? word : std::string(" ") + word;
        }
        return out;
    }
    void setArrows(bool back, bool left, bool right) const {
        arrow("backVBtn")->setVisible(back);
        arrow("leftVBtn")->setVisible(left);
        arrow("rightVBtn")->setVisible(right);
    }

    // A named clip drawn as a filled rectangle (nothing drawn for an empty one).
    static std::shared_ptr<rt::Clip> box(const std::string& name, rt::Rect rect) {
        auto c = std::make_shared<rt::Clip>();
        c->setName(name);
        if (rect.width > 0)
            c->addChild(
                std::make_shared<rt::Shape>(std::make_shared<rt::RectArt>(rect, 0xff336699)));
        return c;
    }
};
