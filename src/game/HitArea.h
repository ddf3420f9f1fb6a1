#pragma once

#include <string_view>

#include "display/Container.h"

namespace game {

// Makes the child `name` stand for `owner` in pointer hit tests. The hit shape is for the
// pointer only: it is not drawn and is no pointer target of its own.
inline void useHitChild(rt::Container& owner, std::string_view name = "hit") {
    auto hit = owner.getChildByName(name);
    if (!hit) return;
    hit->setVisible(false);
    hit->setMouseEnabled(false);
    if (auto c = std::dynamic_pointer_cast<rt::Container>(hit)) c->setMouseChildren(false);
    owner.setHitArea(hit);
}

}  // namespace game
